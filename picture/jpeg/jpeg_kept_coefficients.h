#pragma once
// The coefficients of a multi-scan JPEG as its whole decode left them, every
// block row packed (jpeg_block_packing.h), with the quantization table each
// component was decoded with: under 2 MB for a smooth 24-megapixel photo.
// Handed over, not copied, from the decode's coefficient store; a part of the
// picture is then made again from a few of its block rows instead of from
// every scan of the file (jpeg_coefficient_crop.h). Platform-free.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>  // jpeglib.h uses FILE
#include <utility>
#include <vector>

#include <jpeglib.h>

#include "picture/jpeg/jpeg_block_packing.h"
#include "picture/kept_for_parts.h"

namespace moxilo {

struct JpegKeptComponent {
  JDIMENSION blocksPerRow = 0;
  // One packed block row each; a row the file never wrote is empty (zeros).
  std::vector<std::vector<std::uint8_t>> rows;
  std::array<UINT16, DCTSIZE2> quantTable{};
};

class JpegKeptCoefficients final : public KeptForParts {
 public:
  JpegKeptCoefficients(BlockCode code, std::vector<JpegKeptComponent> components)
      : code_(code), components_(std::move(components)) {}

  const std::vector<JpegKeptComponent>& components() const { return components_; }

  // The bytes held, packed rows and their bookkeeping.
  std::size_t bytes() const;

  // Block columns first .. first + count - 1 of block row `row` of
  // `component` into `out`, whose blocks are zero beforehand. False when they
  // lie outside the array or the row does not unpack.
  bool unpack(std::size_t component, JDIMENSION row, JDIMENSION first, JDIMENSION count, JBLOCKROW out) const;

 private:
  BlockCode code_;
  std::vector<JpegKeptComponent> components_;
};

}  // namespace moxilo
