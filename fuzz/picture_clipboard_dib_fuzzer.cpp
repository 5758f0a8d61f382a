#include "fuzz/fuzz_harness.h"
#include "picture/bmp_decoder.h"
#include "picture/dib/clipboard_dib.h"
#include "picture/bmp_layout.h"
#include "picture/byte_reads.h"

// A converted clipboard bitmap is a plain BMP file that says its own size and
// that the BMP decoder takes whole.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::optional<moxilo::ByteBuffer> bmp = moxilo::bmpFileOfDib({data, size});
  if (!bmp) return 0;
  using moxilo::fuzz::check;
  moxilo::ByteReader file(*bmp);
  check(bmp->size() >= moxilo::kBmpPixelOffset && file.u32le(moxilo::kBmpFileSizeAt) == bmp->size(), "file size field");
  moxilo::fuzz::CheckingSink sink;
  const moxilo::DecodeStatus status = moxilo::decodeBmp(*bmp, sink);
  constexpr std::size_t kInfoAt = moxilo::kBmpFileHeaderSize;
  const std::uint64_t pixels =
      std::uint64_t{file.u32le(kInfoAt + moxilo::kBmpWidthAt)} * file.u32le(kInfoAt + moxilo::kBmpHeightAt);
  check(status == moxilo::DecodeStatus::Ok || pixels > moxilo::fuzz::kFuzzMaxPixels,
        "the BMP decoder refused a converted bitmap");
  sink.finish(status);
  return 0;
}
