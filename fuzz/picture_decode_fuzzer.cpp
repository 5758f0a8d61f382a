// Recognition and decodePicture in both scale modes, as the picture box calls it.
#include "fuzz/fuzz_harness.h"
#include "picture/decode_still.h"
#include "picture/gif/gif_animation.h"
#include "picture/recognise.h"
#include "picture/zoom/zoom_view.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const moxilo::ByteSpan bytes{data, size};
  // An input decodes its picture twice, and a few hundred bytes of lossy WebP
  // can hold a flat picture of many megapixels that the library decodes whole
  // before it scales: past half the harness's pixels only recognition and the
  // header run, so that one input costs what one decode may.
  if (const std::optional<moxilo::PictureKind> kind = moxilo::recognisePicture(bytes)) {
    const std::optional<moxilo::Size> stored = moxilo::storedPictureSize(bytes, *kind);
    if (stored && std::uint64_t(stored->width) * std::uint64_t(stored->height) > moxilo::fuzz::kFuzzMaxPixels / 2) {
      return 0;
    }
  }
  const moxilo::Size box = moxilo::kPictureBox;
  for (const moxilo::ScaleMode mode : {moxilo::ScaleMode::AreaAverage, moxilo::ScaleMode::Sample}) {
    moxilo::fuzz::checkDecoded(moxilo::decodePicture(bytes, box, mode), box, bytes);
  }
  return 0;
}
