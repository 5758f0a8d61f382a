#include "picture/picture_kinds.h"

#include <array>
#include <cstdint>
#include <iterator>
#include <optional>

#include "picture/animation.h"
#include "picture/bmp_decoder.h"
#include "picture/byte_reads.h"
#include "picture/gif/gif_animation.h"
#include "picture/gif/gif_decoder.h"
#include "picture/icon_directory.h"
#include "picture/jpeg/jpeg_decoder.h"
#include "picture/jpeg/jpeg_exif.h"
#include "picture/pcx_decoder.h"
#include "picture/png/png_chunks.h"
#include "picture/png/png_decoder.h"
#include "picture/png/png_exif.h"
#include "picture/row_sink.h"
#include "picture/webp/webp_animation.h"
#include "picture/webp/webp_decoder.h"
#include "picture/webp/webp_exif.h"
#include "picture/zoom/still_part.h"

namespace moxilo {
namespace {

// --- Signatures ---------------------------------------------------------

using Lead = std::array<std::uint8_t, kSignatureBytes>;

template <bool (*test)(const Lead&)>
bool leadMatches(ByteSpan bytes) {
  if (bytes.size() < kSignatureBytes) return false;
  Lead lead;
  for (std::size_t i = 0; i < lead.size(); ++i) lead[i] = bytes[i];
  return test(lead);
}

bool isBmpLead(const Lead& b) { return b[0] == 0x42 && b[1] == 0x4D; }
bool isJpegLead(const Lead& b) { return b[0] == 0xFF && b[1] == 0xD8; }

// 16-bit words 0, then `type`, then an image count that is not 0.
template <std::uint8_t type>
bool isIconDirectoryLead(const Lead& b) {
  return b[0] == 0 && b[1] == 0 && b[2] == type && b[3] == 0 && (b[4] | b[5]) != 0;
}

bool isGifLead(const Lead& b) {
  return b[0] == 0x47 && b[1] == 0x49 && b[2] == 0x46 && b[3] == 0x38 && (b[4] == 0x37 || b[4] == 0x39) &&
         b[5] == 0x61;
}

// The manufacturer byte, the version, run-length encoding, the bits per pixel.
bool isPcx8Lead(const Lead& b) { return b[0] == 0x0A && b[1] <= 5 && b[2] == 1 && b[3] == 8; }
bool isPcx1Lead(const Lead& b) { return b[0] == 0x0A && b[1] == 3 && b[2] == 1 && b[3] == 1; }

bool hasPngSignature(ByteSpan bytes) { return holdsText(bytes, 0, kPngSignature); }

// "RIFF", the chunk size, "WEBP".
bool hasWebPSignature(ByteSpan bytes) { return holdsText(bytes, 0, "RIFF") && holdsText(bytes, 8, "WEBP"); }

// --- Decoders, fitted to the table's columns ------------------------------

// Decoders that give the full-size picture whatever the request.
template <DecodeStatus (*decode)(ByteSpan, RowSink&)>
StillDecode atFullSize(ByteSpan bytes, RowSink& sink, const DecodeRequest&) {
  return {decode(bytes, sink)};
}

// Decoders that take the request but keep nothing.
template <DecodeStatus (*decode)(ByteSpan, RowSink&, const DecodeRequest&)>
StillDecode keepingNothing(ByteSpan bytes, RowSink& sink, const DecodeRequest& request) {
  return {decode(bytes, sink, request)};
}

// Decoders that scale for the request's box.
template <DecodeStatus (*decode)(ByteSpan, RowSink&, Size)>
StillDecode forTheBox(ByteSpan bytes, RowSink& sink, const DecodeRequest& request) {
  return {decode(bytes, sink, request.box)};
}

// An animated GIF has no still picture; the WebP decoder tells that itself.
DecodeStatus decodeGifIfStill(ByteSpan bytes, RowSink& sink) {
  return isGifStill(bytes) ? decodeGifStill(bytes, sink) : DecodeStatus::Unsupported;
}

// Takes the size a decoder announces and refuses the picture there, before
// any pixel is decoded.
class SizeProbe final : public RowSink {
 public:
  bool begin(std::uint32_t width, std::uint32_t height) override {
    size = Size{static_cast<int>(width), static_cast<int>(height)};
    return false;
  }
  void row(std::uint32_t, std::span<const Pixel>) override {}
  void sparseRow(std::uint32_t, std::uint32_t, std::uint32_t, std::span<const Pixel>) override {}

  std::optional<Size> size;
};

// The kinds whose decoder announces the size as soon as it has read the
// headers (a GIF's once it has walked its image's blocks), before any pixel.
template <StillDecode (*decode)(ByteSpan, RowSink&, const DecodeRequest&)>
std::optional<Size> announcedSize(ByteSpan bytes) {
  SizeProbe probe;
  decode(bytes, probe, {});
  return probe.size;
}

bool isGifAnimation(ByteSpan bytes) { return !isGifStill(bytes); }
bool isWebPAnimation(ByteSpan bytes) { return !isWebPStill(bytes); }

template <typename Player>
std::unique_ptr<Animation> play(ByteSpan bytes) {
  return Player::create(bytes);
}

// --- The table ------------------------------------------------------------

using K = PictureKind;

constexpr auto kBmpStill = atFullSize<decodeBmp>;
constexpr auto kGifStill = atFullSize<decodeGifIfStill>;
constexpr auto kPcxStill = atFullSize<decodePcx>;
constexpr auto kPngStill = keepingNothing<decodePng>;
constexpr auto kWebPStill = forTheBox<decodeWebP>;

constexpr PictureKindEntry kKinds[] = {
    {.kind = K::Bmp, .name = "BMP", .hasSignature = leadMatches<isBmpLead>, .storedSize = announcedSize<kBmpStill>,
     .decodeStill = kBmpStill},
    {.kind = K::Jpeg, .name = "JPEG", .hasSignature = leadMatches<isJpegLead>, .storedSize = announcedSize<decodeJpeg>,
     .decodeStill = decodeJpeg, .decodePart = jpegPartView, .findExif = findJpegExif},
    {.kind = K::Ico, .name = "ICO", .hasSignature = leadMatches<isIconDirectoryLead<1>>, .readIcon = readIconImage},
    {.kind = K::Cur, .name = "CUR", .hasSignature = leadMatches<isIconDirectoryLead<2>>, .readIcon = readIconImage},
    {.kind = K::Gif, .name = "GIF", .hasSignature = leadMatches<isGifLead>, .storedSize = announcedSize<kGifStill>,
     .decodeStill = kGifStill, .isAnimation = isGifAnimation, .animate = play<GifAnimation>},
    {.kind = K::Pcx8, .name = "PCX 8-bit", .hasSignature = leadMatches<isPcx8Lead>,
     .storedSize = announcedSize<kPcxStill>, .decodeStill = kPcxStill},
    {.kind = K::Pcx1, .name = "PCX 1-bit", .hasSignature = leadMatches<isPcx1Lead>,
     .storedSize = announcedSize<kPcxStill>, .decodeStill = kPcxStill},
    {.kind = K::Png, .name = "PNG", .hasSignature = hasPngSignature, .storedSize = pngStoredSize,
     .decodeStill = kPngStill, .findExif = findPngExif},
    {.kind = K::WebP, .name = "WebP", .hasSignature = hasWebPSignature, .storedSize = webPStoredSize,
     .decodeStill = kWebPStill, .decodePart = webPPartView, .isAnimation = isWebPAnimation,
     .animate = play<WebPAnimation>, .findExif = findWebpExif},
};

// kindEntry() indexes the table by kind, so it must hold every kind once, in
// the enum's order. (Its columns are checked by the unit tests: a sanitizer
// build cannot compare function addresses at compile time.)
constexpr bool rowsInKindOrder() {
  if (std::size(kKinds) != static_cast<std::size_t>(kLastPictureKind) + 1) return false;
  for (std::size_t i = 0; i < std::size(kKinds); ++i) {
    if (static_cast<std::size_t>(kKinds[i].kind) != i) return false;
  }
  return true;
}
static_assert(rowsInKindOrder());

}  // namespace

std::span<const PictureKindEntry> pictureKinds() { return kKinds; }

const PictureKindEntry& kindEntry(PictureKind kind) { return kKinds[static_cast<std::size_t>(kind)]; }

std::string_view toString(PictureKind kind) { return kindEntry(kind).name; }

}  // namespace moxilo
