#include "picture/row_sink.h"

#include <algorithm>
#include <vector>

namespace moxilo {

bool RowSink::piecesFit(std::uint32_t width, std::uint32_t height, std::uint32_t first, std::uint32_t count,
                        std::uint32_t rowWidth, std::span<const RowPiece> pieces) {
  if (rowWidth != width || count == 0 || first >= height || count > height - first) return false;
  std::uint64_t end = 0;
  for (const RowPiece& piece : pieces) {
    if (piece.left < end) return false;
    end = std::uint64_t{piece.left} + piece.pixels.size();
    if (end > width) return false;
  }
  return true;
}

void RowSink::piecedRows(std::uint32_t first, std::uint32_t count, std::uint32_t width, Pixel colour,
                         std::span<const RowPiece> pieces) {
  if (count > UINT32_MAX - first || !piecesFit(width, first + count, first, count, width, pieces)) return;
  std::vector<Pixel> row(width, colour);
  for (const RowPiece& piece : pieces) std::ranges::copy(piece.pixels, row.begin() + piece.left);
  for (std::uint32_t k = 0; k < count; ++k) this->row(first + k, row);
}

}  // namespace moxilo
