/*
 * Hands row() count equal rows, each a run of one colour, the given pixels, then another run.
 */
#include <algorithm>
#include <vector>

#include "avatar/picture/decoded_picture.h"

namespace moxilo {

void RowSink::framedRows(std::uint32_t first, std::uint32_t count, Pixel colour, std::uint32_t before,
                         std::span<const Pixel> pixels, std::uint32_t after) {
  // Built once for all the rows: before 2, three pixels and after 1 give six pixels.
  std::vector<Pixel> row(before + pixels.size() + after, colour);
  std::ranges::copy(pixels, row.begin() + before);
  for (std::uint32_t k = 0; k < count; ++k) this->row(first + k, row);
}

}  // namespace moxilo
