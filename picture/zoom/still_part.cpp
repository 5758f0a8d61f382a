#include "picture/zoom/still_part.h"

#include <algorithm>
#include <cmath>

#include "picture/decode_still.h"
#include "picture/jpeg/jpeg_coefficient_crop.h"
#include "picture/jpeg/jpeg_decoder.h"
#include "picture/webp/webp_decoder.h"
#include "picture/zoom/view_sink.h"

namespace moxilo {
namespace {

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

// A view of `rect` of a picture `picture` big: the part it reads, at full size.
NeededPart partFor(const PictureRect& rect, Size picture) {
  return viewReads(rect, picture, static_cast<std::uint32_t>(picture.width), static_cast<std::uint32_t>(picture.height));
}

// A decode's status once it has ended: Cancelled whenever the flag was set,
// whatever the decoder got to.
DecodeStatus ended(DecodeStatus status, const DecodeRequest& request) {
  return request.cancelled() ? DecodeStatus::Cancelled : status;
}

}  // namespace

DecodeStatus streamedPartView(const StillPart& p, StillImage& view) {
  ViewSink sink(p.rect, p.stored, p.box);
  const DecodeRequest request{detailFor(p.rect, p.stored, p.box), partFor(p.rect, p.stored), p.cancel};
  const DecodeStatus status = decodeStill(p.bytes, p.kind, sink, request).status;
  if (status == DecodeStatus::Ok) view = sink.take();
  return status;
}

// The part of the picture around the rectangle, with a margin, at
// kWebPDetailPerBox times the box at most, as the stretched view has it.
DecodeStatus webPPartView(const StillPart& p, StillImage& view) {
  if (!webPDecodesParts(p.bytes)) return streamedPartView(p, view);
  const PictureRect& part = p.rect;
  const auto clampTo = [](double v, int side) { return static_cast<std::uint32_t>(std::clamp(v, 0.0, double(side))); };
  const std::uint32_t left = clampTo(std::floor(part.left) - kWebPPartMargin, p.stored.width) & ~1u;
  const std::uint32_t top = clampTo(std::floor(part.top) - kWebPPartMargin, p.stored.height) & ~1u;
  const std::uint32_t right =
      std::max(left + 1, clampTo(std::ceil(part.left + part.width) + kWebPPartMargin, p.stored.width));
  const std::uint32_t bottom =
      std::max(top + 1, clampTo(std::ceil(part.top + part.height) + kWebPPartMargin, p.stored.height));
  WebPPart crop{left, top, right - left, bottom - top, {static_cast<int>(right - left), static_cast<int>(bottom - top)}};
  if (averagesAreas(part, p.box)) {
    const double k =
        std::min({1.0, kWebPDetailPerBox * p.box.width / part.width, kWebPDetailPerBox * p.box.height / part.height});
    crop.scaled = {std::max(1, static_cast<int>(std::ceil(crop.width * k))), std::max(1, static_cast<int>(std::ceil(crop.height * k)))};
  }
  ViewSink sink({part.left - left, part.top - top, part.width, part.height},
                {static_cast<int>(crop.width), static_cast<int>(crop.height)}, p.box);
  const DecodeRequest request{.cancel = p.cancel};
  if (request.cancelled()) return DecodeStatus::Cancelled;
  countStillDecoderPass();
  const DecodeStatus status = ended(decodeWebPPart(p.bytes, sink, crop), request);
  if (status == DecodeStatus::Ok) view = sink.take();
  return status;
}

DecodeStatus jpegPartView(const StillPart& p, StillImage& view) {
  const auto* kept = dynamic_cast<const JpegKeptCoefficients*>(p.kept);
  if (kept == nullptr) return streamedPartView(p, view);
  if (p.cancel != nullptr && p.cancel->load(std::memory_order_relaxed)) return DecodeStatus::Cancelled;
  JpegCrop crop;
  if (cropKeptJpeg(p.bytes, *kept, p.rect, crop) != DecodeStatus::Ok) return streamedPartView(p, view);
  const PictureRect shifted{p.rect.left - crop.left, p.rect.top - crop.top, p.rect.width, p.rect.height};
  const Size cropSize{static_cast<int>(crop.width), static_cast<int>(crop.height)};
  ViewSink sink(shifted, cropSize, p.box);
  const DecodeRequest request{.part = partFor(shifted, cropSize), .cancel = p.cancel};
  countStillDecoderPass();
  const DecodeStatus status = ended(
      decodeJpegInEighths(crop.jpeg, sink, jpegEighthsFor(p.stored, detailFor(p.rect, p.stored, p.box)), request).status,
      request);
  if (status == DecodeStatus::Ok) view = sink.take();
  return status;
}

}  // namespace moxilo
