#include "picture/framing/region_decode.h"

#include <algorithm>
#include <cmath>

#include "picture/animation.h"
#include "picture/decode_still.h"
#include "picture/framing/view_sink.h"
#include "picture/webp/webp_decoder.h"

namespace moxilo {
namespace {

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

// The box a whole picture of `stored` pixels would be scaled to at the
// scale of `rect`: what a decoder that scales while decoding chooses by.
Size detailFor(const PictureRect& rect, Size stored, Size box) {
  if (!averagesAreas(rect, box)) return {};
  const auto side = [](double boxSide, double pictureSide, double rectSide) {
    return static_cast<int>(std::ceil(boxSide * pictureSide / rectSide));
  };
  return {side(box.width, stored.width, rect.width), side(box.height, stored.height, rect.height)};
}

// Pixels decoded past each edge of a WebP part: a bilinear sample reaches
// one, and the library's upsampling of the half-size colour planes makes
// the two next to a crop's edge differently from the whole picture's.
constexpr double kWebPPartMargin = 4;

// A lossy WebP's library crops and scales while it decodes: the part of the
// picture around the rectangle, with a margin, at kWebPDetailPerBox times
// the box at most, as the stretched view has it.
DecodeStatus viewOfWebPPart(ByteSpan bytes, const PictureRect& part, Size stored, Size box,
                            const std::atomic<bool>* cancel, StillImage& view) {
  const auto clampTo = [](double v, int side) { return static_cast<std::uint32_t>(std::clamp(v, 0.0, double(side))); };
  const std::uint32_t left = clampTo(std::floor(part.left) - kWebPPartMargin, stored.width) & ~1u;
  const std::uint32_t top = clampTo(std::floor(part.top) - kWebPPartMargin, stored.height) & ~1u;
  const std::uint32_t right =
      std::max(left + 1, clampTo(std::ceil(part.left + part.width) + kWebPPartMargin, stored.width));
  const std::uint32_t bottom =
      std::max(top + 1, clampTo(std::ceil(part.top + part.height) + kWebPPartMargin, stored.height));
  WebPPart crop{left, top, right - left, bottom - top, {static_cast<int>(right - left), static_cast<int>(bottom - top)}};
  if (averagesAreas(part, box)) {
    const double k = std::min({1.0, kWebPDetailPerBox * box.width / part.width, kWebPDetailPerBox * box.height / part.height});
    crop.scaled = {std::max(1, static_cast<int>(std::ceil(crop.width * k))), std::max(1, static_cast<int>(std::ceil(crop.height * k)))};
  }
  ViewSink sink({part.left - left, part.top - top, part.width, part.height},
                {static_cast<int>(crop.width), static_cast<int>(crop.height)}, box, cancel);
  const DecodeStatus status = decodeWebPPart(bytes, sink, crop);
  if (status == DecodeStatus::Ok && !sink.cancelled()) view = sink.take();
  return status;
}

// The view as stored, from the part's rows where the kind's library decodes
// parts, else from every row the decoder streams.
DecodeStatus storedView(ByteSpan bytes, PictureKind kind, const PictureRect& part, Size stored, Size box,
                        const std::atomic<bool>* cancel, StillImage& view) {
  if (kind == PictureKind::WebP && webPDecodesParts(bytes)) return viewOfWebPPart(bytes, part, stored, box, cancel, view);
  ViewSink sink(part, stored, box, cancel);
  const DecodeStatus status = decodeStill(bytes, kind, sink, detailFor(part, stored, box));
  if (status == DecodeStatus::Ok && !sink.cancelled()) view = sink.take();
  return status;
}

}  // namespace

std::optional<Size> storedPictureSize(ByteSpan bytes, PictureKind kind) {
  SizeProbe probe;
  decodeStill(bytes, kind, probe);
  return probe.size;
}

PictureRect storedRect(const PictureRect& r, Size stored, Orientation orientation) {
  const double w = stored.width;
  const double h = stored.height;
  switch (orientation) {
    case Orientation::AsStored: break;
    case Orientation::MirroredLeftRight: return {w - r.left - r.width, r.top, r.width, r.height};
    case Orientation::Turned180: return {w - r.left - r.width, h - r.top - r.height, r.width, r.height};
    case Orientation::MirroredTopBottom: return {r.left, h - r.top - r.height, r.width, r.height};
    case Orientation::Transposed: return {r.top, r.left, r.height, r.width};
    case Orientation::TurnedRight: return {r.top, h - r.left - r.width, r.height, r.width};
    case Orientation::Transversed: return {w - r.top - r.height, h - r.left - r.width, r.height, r.width};
    case Orientation::TurnedLeft: return {w - r.top - r.height, r.left, r.height, r.width};
  }
  return r;
}

DecodeStatus decodeView(ByteSpan bytes, const PictureRect& rect, StillImage& view, Size box,
                        const std::atomic<bool>* cancel) {
  view = {};
  const std::optional<PictureKind> kind = recognisePicture(bytes);
  if (!kind) return DecodeStatus::Unsupported;
  const std::optional<Size> stored = storedPictureSize(bytes, *kind);
  if (!stored) return DecodeStatus::Unsupported;
  // The view is made as stored, in the box turned the same way, and only
  // the box's pixels are turned upright.
  const Orientation orientation = pictureOrientation(bytes, *kind);
  const Size storedBox = storedSize(box, orientation);
  const PictureRect part = storedRect(rect, *stored, orientation);
  StillImage asStored;
  const DecodeStatus status = storedView(bytes, *kind, part, *stored, storedBox, cancel, asStored);
  if (status == DecodeStatus::Ok && !asStored.pixels.empty()) view = turnUpright(std::move(asStored), orientation);
  return status;
}

StillImage viewOfCanvas(const Animation& animation, const PictureRect& rect, Size box) {
  ViewSink sink(rect, animation.size(), box);
  if (!animation.drawCanvas(sink)) return {};
  return sink.take();
}

}  // namespace moxilo
