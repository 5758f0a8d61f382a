/*
 * Sizes and fills the reduced copy of a picture that is kept after opening it, and cuts views from
 * that copy.
 */
#include "picture/framing/working_copy.h"

#include <algorithm>
#include <cmath>

#include "picture/framing/view_sink.h"
#include "picture/picture_limits.h"

namespace moxilo {

Size workingCopySize(Size picture) {
  if (picture.width <= 0 || picture.height <= 0) return {};
  const double width = picture.width;
  const double height = picture.height;
  // k is the smallest of 1 (never enlarge), the pixel-count limit and the side limit. A picture of
  // four times kMaxWorkingCopyPixels that is within the side limit gets k = 0.5. Sides are
  // truncated but kept at 1 or more.
  const double k = std::min({1.0, std::sqrt(static_cast<double>(kMaxWorkingCopyPixels) / (width * height)),
                             kMaxBoxSide / std::max(width, height)});
  const auto side = [&](double s) { return std::max(1, static_cast<int>(s * k)); };
  return {side(width), side(height)};
}

WorkingCopySink::WorkingCopySink(Size storedPicture, Orientation orientation)
    : stored_(storedPicture), orientation_(orientation), scaler_(workingCopySize(storedPicture)) {}

WorkingCopy WorkingCopySink::take() const {
  return {storedSize(stored_, orientation_), turnUpright(scaler_.take(), orientation_), kept_};
}

StillImage viewFromWorkingCopy(const WorkingCopy& copy, const PictureRect& rect, Size box) {
  const Size size = copy.image.size;
  ViewSink sink(rect, copy.picture, box);
  // The sink knows the full upright picture's size but is fed the copy's smaller rows, and only
  // the rows it reports as needed.
  if (!sink.begin(static_cast<std::uint32_t>(size.width), static_cast<std::uint32_t>(size.height))) return {};
  const auto width = static_cast<std::size_t>(size.width);
  const NeededPart part = sink.needed();
  for (std::uint32_t y = part.top; y < part.top + part.height; ++y) {
    sink.row(y, std::span<const Pixel>(copy.image.pixels).subspan(y * width, width));
  }
  return sink.take();
}

}  // namespace moxilo
