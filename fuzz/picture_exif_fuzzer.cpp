// The EXIF orientation: the input as an Exif block for the TIFF reader, and as
// a file for the JPEG, PNG and WebP walks, whose blocks must lie inside it;
// every orientation is one of the eight. A small image made of the input is
// turned each way and back again.
#include <vector>

#include "fuzz/fuzz_harness.h"
#include "picture/exif/exif_orientation.h"
#include "picture/jpeg/jpeg_exif.h"
#include "picture/orientation.h"
#include "picture/png/png_exif.h"
#include "picture/webp/webp_exif.h"

namespace {

using moxilo::ByteSpan;
using moxilo::Orientation;

void checkOrientation(Orientation orientation) {
  const int value = static_cast<int>(orientation);
  moxilo::fuzz::check(value >= 1 && value <= 8, "orientation outside 1 to 8");
}

void checkBlock(ByteSpan block, ByteSpan bytes) {
  if (block.empty()) return;
  moxilo::fuzz::check(block.data() >= bytes.data() && block.data() + block.size() <= bytes.data() + bytes.size(),
                      "Exif block outside the bytes");
  checkOrientation(moxilo::readExifOrientation(block));
}

// The turn that undoes each one: the quarter turns undo each other, every
// other one undoes itself.
Orientation undoing(Orientation orientation) {
  if (orientation == Orientation::TurnedRight) return Orientation::TurnedLeft;
  if (orientation == Orientation::TurnedLeft) return Orientation::TurnedRight;
  return orientation;
}

void checkTurns(ByteSpan bytes) {
  if (bytes.empty()) return;
  moxilo::StillImage image{{1 + bytes[0] % 8, 1 + bytes[0] / 8 % 8}, {}};
  image.pixels.resize(static_cast<std::size_t>(image.size.width) * image.size.height);
  for (std::size_t k = 0; k < image.pixels.size(); ++k) image.pixels[k] = k < bytes.size() ? bytes[k] : k;
  for (int value = 1; value <= 8; ++value) {
    const auto orientation = static_cast<Orientation>(value);
    const moxilo::StillImage upright = moxilo::turnUpright(image, orientation);
    const moxilo::Size want = moxilo::storedSize(image.size, orientation);
    moxilo::fuzz::check(upright.size.width == want.width && upright.size.height == want.height, "turned size");
    moxilo::fuzz::check(moxilo::turnUpright(upright, undoing(orientation)).pixels == image.pixels,
                        "a turn and its undoing do not give the picture back");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const ByteSpan bytes{data, size};
  checkOrientation(moxilo::readExifOrientation(bytes));
  checkBlock(moxilo::findJpegExif(bytes), bytes);
  checkBlock(moxilo::findPngExif(bytes), bytes);
  checkBlock(moxilo::findWebpExif(bytes), bytes);
  checkTurns(bytes);
  return 0;
}
