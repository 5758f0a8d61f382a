#pragma once
// The kinds of picture the program tells apart, and the one table that says,
// for each, how its bytes are told and what the picture code does with them.
// Recognition, decoding, animation and orientation all look a kind up here,
// so a new kind is one enum value and one row. Platform-free.
#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "base/byte_buffer.h"
#include "picture/decode_request.h"
#include "picture/pixel.h"

namespace moxilo {

class Animation;    // picture/animation.h
class RowSink;      // picture/row_sink.h
struct IconImage;   // picture/icon_image.h
struct StillImage;  // picture/still_image.h
struct StillPart;   // picture/zoom/still_part.h

// In the order recognition tries them, which is also the table's order
// (picture_kinds.cpp checks that at compile time, up to kLastPictureKind).
enum class PictureKind { Bmp, Jpeg, Ico, Cur, Gif, Pcx8, Pcx1, Png, WebP };
inline constexpr PictureKind kLastPictureKind = PictureKind::WebP;

// Every signature test may read this many leading bytes; fewer are no picture.
inline constexpr std::size_t kSignatureBytes = 6;

// One kind's row. A capability the kind lacks is a null entry.
struct PictureKindEntry {
  PictureKind kind;
  std::string_view name;
  // Whether the bytes (at least kSignatureBytes of them) start as this kind's do.
  bool (*hasSignature)(ByteSpan bytes);
  // The still picture's size as stored, from its headers alone (what
  // decodeStill announces at full size); none where they give none.
  std::optional<Size> (*storedSize)(ByteSpan bytes);
  // The still picture's rows to `sink`, as `request` asks.
  StillDecode (*decodeStill)(ByteSpan bytes, RowSink& sink, const DecodeRequest& request);
  // The box's view of a part of the still picture, where the kind makes it
  // with less than every row decodeStill streams (a library that decodes
  // parts, or what the whole decode kept). Null: streamedPartView.
  DecodeStatus (*decodePart)(const StillPart& part, StillImage& view);
  // Whether these bytes of the kind play as an animation instead of a still.
  bool (*isAnimation)(ByteSpan bytes);
  // The playing animation, pointing into `bytes`; nullptr when it cannot play.
  std::unique_ptr<Animation> (*animate)(ByteSpan bytes);
  // The image that becomes a system icon; a kind that has it is always an icon.
  DecodeStatus (*readIcon)(ByteSpan bytes, IconImage& icon);
  // The TIFF structure of the Exif block that says which way up the stored
  // rows are shown; empty when the file has none.
  ByteSpan (*findExif)(ByteSpan bytes);
};

// Every kind, in recognition order.
std::span<const PictureKindEntry> pictureKinds();
const PictureKindEntry& kindEntry(PictureKind kind);

std::string_view toString(PictureKind kind);

}  // namespace moxilo
