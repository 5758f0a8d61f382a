/*
 * Sizes and feeds the working copy and draws zoomed views from it. An AreaScaler sized by
 * workingCopySize takes the decode's rows, and take turns its result upright and pairs it with the
 * source and what the decode kept. viewFromWorkingCopy replays just the rows a view needs into a
 * ViewSink.
 */
#include "picture/zoom/working_copy.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "picture/picture_limits.h"
#include "picture/zoom/view_sink.h"

namespace moxilo {

Size workingCopySize(Size picture) {
  if (picture.width <= 0 || picture.height <= 0) return {};
  const double width = picture.width;
  const double height = picture.height;
  // k never exceeds 1, and it caps both the pixel count and the longest side: 2048 x 1024 is 2^21
  // pixels, so k = sqrt(2^18 / 2^21) ≈ 0.354, giving 724 x 362 unless kMaxBoxSide / 2048 is
  // smaller.
  const double k = std::min({1.0, std::sqrt(static_cast<double>(kMaxWorkingCopyPixels) / (width * height)),
                             kMaxBoxSide / std::max(width, height)});
  // Truncates, but never below one pixel.
  const auto side = [&](double s) { return std::max(1, static_cast<int>(s * k)); };
  return {side(width), side(height)};
}

WorkingCopySink::WorkingCopySink(StillSource source)
    : source_(std::move(source)), scaler_(workingCopySize(source_.stored)) {}

WorkingCopy WorkingCopySink::take(std::shared_ptr<const KeptForParts> kept) const {
  StillSource source = source_;
  source.kept = std::move(kept);
  return {storedSize(source.stored, source.orientation), turnUpright(scaler_.take(), source.orientation),
          std::move(source)};
}

StillImage viewFromWorkingCopy(const WorkingCopy& copy, const PictureRect& rect, Size box) {
  const auto width = static_cast<std::uint32_t>(copy.image.size.width);
  const auto height = static_cast<std::uint32_t>(copy.image.size.height);
  ViewSink sink(rect, copy.picture, box);
  if (!sink.begin(width, height)) return {};
  // Only the rows the view can reach are handed to the sink, each as the copy's full-width row.
  const NeededPart part = viewReads(rect, copy.picture, width, height);
  for (std::uint32_t y = part.top; y < part.top + part.height; ++y) {
    sink.row(y, std::span<const Pixel>(copy.image.pixels).subspan(std::size_t{y} * width, width));
  }
  return sink.take();
}

}  // namespace moxilo
