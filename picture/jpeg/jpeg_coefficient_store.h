#pragma once
// The whole-image coefficient buffer of a multi-scan JPEG, kept packed.
// The library asks its memory manager for one "virtual block array" per
// component and reaches it only a strip of block rows at a time; the store
// answers those calls itself through the manager's public method table,
// holding each block row packed (jpeg_block_packing.h) and only the strip
// asked for unpacked. A smooth 24-megapixel 4:2:0 photo at quality 85 needs
// 72 MB unpacked and under 2 MB packed; the library is used as it is.
#include <cstddef>
#include <cstdint>
#include <cstdio>  // jpeglib.h uses FILE
#include <memory>
#include <vector>

#include <jpeglib.h>

#include "picture/jpeg/jpeg_block_packing.h"
#include "picture/jpeg/jpeg_kept_coefficients.h"

namespace moxilo {

class JpegCoefficientStore {
 public:
  JpegCoefficientStore();
  ~JpegCoefficientStore();
  JpegCoefficientStore(const JpegCoefficientStore&) = delete;
  JpegCoefficientStore& operator=(const JpegCoefficientStore&) = delete;

  // Takes over the block arrays of `cinfo`'s memory manager (call it right
  // after jpeg_create_decompress) and sets cinfo->client_data to this store.
  // The library's own limit, max_memory_to_use, still bounds both the
  // arrays' unpacked size and the packed bytes held. cinfo must be destroyed
  // before the store.
  void install(j_common_ptr cinfo);

  // Hands the packed rows of every component over to an immutable object,
  // once the decode of `cinfo` has read its last scan and output row; the
  // arrays are then gone, and the library may only free them. Null when the
  // arrays are not one per component or memory runs out.
  std::shared_ptr<const JpegKeptCoefficients> keep(const jpeg_decompress_struct& cinfo);

 private:
  struct Array;

  static jvirt_barray_ptr request(j_common_ptr cinfo, int pool, boolean preZero, JDIMENSION blocksPerRow,
                                  JDIMENSION rows, JDIMENSION maxAccess);
  static void realize(j_common_ptr cinfo);
  static JBLOCKARRAY access(j_common_ptr cinfo, jvirt_barray_ptr array, JDIMENSION startRow, JDIMENSION rows,
                            boolean writable);
  static void freePool(j_common_ptr cinfo, int pool);

  // Each returns the library's error code, or 0.
  int add(Array*& made, bool preZero, JDIMENSION blocksPerRow, JDIMENSION rows, JDIMENSION maxAccess);
  int realizeAll(long limit);
  int load(Array& array, JDIMENSION startRow, JDIMENSION rows, bool writable);
  int flush(Array& array, long limit);

  const BlockCode code_ = fastestBlockCode();
  std::vector<std::unique_ptr<Array>> arrays_;
  std::vector<std::uint8_t> scratch_;
  std::size_t packedBytes_ = 0;
  void (*libraryRealize_)(j_common_ptr) = nullptr;
  void (*libraryFreePool_)(j_common_ptr, int) = nullptr;
};

}  // namespace moxilo
