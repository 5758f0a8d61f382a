// The zoomed view over any still picture: rectangles and scales drawn from
// the input's own hash (a view between cover and 1:1, one past 1:1, one at
// an edge), each decoded at the detail it needs; the open's working copy and
// its views; a cancelled decode. Every view is the box's size or nothing.
#include <atomic>
#include <cmath>
#include <random>

#include "fuzz/fuzz_harness.h"
#include "picture/decoded_picture.h"
#include "picture/zoom/region_decode.h"
#include "picture/zoom/working_copy.h"

namespace {

using namespace moxilo;

PictureRect randomRect(Size picture, std::mt19937_64& random) {
  const ZoomView view(picture, kPictureBox);
  std::uniform_real_distribution<double> unit(0, 1);
  // Log-uniform between a little under cover and a little past the most.
  const double scale = view.coverScale() * std::pow(view.maxScale() * 1.5 / view.coverScale(), unit(random)) * 0.9;
  const double width = std::min<double>(picture.width, kPictureBox.width / scale);
  const double height = std::min<double>(picture.height, kPictureBox.height / scale);
  const double left = (picture.width - width) * unit(random);
  const double top = (picture.height - height) * unit(random);
  // Whole pixels now and then, as a drag at 1:1 gives.
  if (random() % 3 == 0) return {std::floor(left), std::floor(top), std::ceil(width), std::ceil(height)};
  return {left, top, width, height};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const ByteSpan bytes{data, size};
  const std::optional<StillSource> read = readStillSource(bytes);
  if (!read) return 0;
  const Size* stored = &read->stored;
  fuzz::check(withinPictureLimits(static_cast<std::uint32_t>(stored->width), static_cast<std::uint32_t>(stored->height)),
              "stored size past the picture limits");
  // One input decodes its picture about four times over, so it takes a
  // quarter of the pixels that one decode may, to cost what one decode does.
  if (static_cast<std::uint64_t>(stored->width) * static_cast<std::uint64_t>(stored->height) > fuzz::kFuzzMaxPixels / 4) {
    return 0;
  }
  const Size upright = storedSize(*stored, read->orientation);
  std::mt19937_64 random(std::hash<std::string_view>{}({reinterpret_cast<const char*>(data), size}));
  WorkingCopy copy;
  const DecodedPicture picture = decodePicture(bytes, kPictureBox, ScaleMode::AreaAverage, &copy);
  if (std::holds_alternative<StillImage>(picture)) {
    fuzz::check(copy.picture.width == upright.width && copy.picture.height == upright.height,
                "working copy of another size than the picture");
    fuzz::check(static_cast<std::uint64_t>(copy.image.size.width) * copy.image.size.height <= kMaxWorkingCopyPixels &&
                    copy.image.pixels.size() == static_cast<std::size_t>(copy.image.size.width) * copy.image.size.height,
                "working copy past its limit");
    fuzz::check(copy.source.kind == read->kind && copy.source.orientation == read->orientation,
                "the open learned another kind or orientation than the headers give");
    fuzz::checkStill(viewFromWorkingCopy(copy, randomRect(upright, random), kPictureBox), kPictureBox);
  }
  // Straight from the file, then as the detail renderer does after the open,
  // from what it learned and kept.
  for (int k = 0; k < 3; ++k) {
    StillImage view;
    const StillSource& source = k == 0 || !std::holds_alternative<StillImage>(picture) ? *read : copy.source;
    if (decodeView(bytes, source, randomRect(upright, random), kPictureBox, view) == DecodeStatus::Ok) {
      fuzz::checkStill(view, kPictureBox);
    }
  }
  const std::atomic<bool> cancel{true};
  StillImage cancelled;
  const DecodeStatus status = decodeView(bytes, *read, randomRect(upright, random), kPictureBox, cancelled, &cancel);
  fuzz::check(cancelled.pixels.empty() && status == DecodeStatus::Cancelled, "a cancelled view");
  return 0;
}
