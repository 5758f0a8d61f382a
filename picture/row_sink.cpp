/*
 * Holds RowSink's default fills and its bounds checks. piecedRows builds one row of the colour,
 * copies the pieces in and hands that row to row() count times. fillLattice builds one row of
 * `columns` pixels and hands it to sparseRow() once for each lattice row.
 */
#include "picture/row_sink.h"

#include <algorithm>
#include <vector>

namespace moxilo {

bool RowSink::piecesFit(std::uint32_t width, std::uint32_t height, std::uint32_t first, std::uint32_t count,
                        std::uint32_t rowWidth, std::span<const RowPiece> pieces) {
  if (rowWidth != width || count == 0 || first >= height || count > height - first) return false;
  std::uint64_t end = 0;
  for (const RowPiece& piece : pieces) {
    // Pieces must come in order and apart: a piece at left 3 after one covering columns 0 to 4
    // (end 5) is refused.
    if (piece.left < end) return false;
    end = std::uint64_t{piece.left} + piece.pixels.size();
    if (end > width) return false;
  }
  return true;
}

void RowSink::piecedRows(std::uint32_t first, std::uint32_t count, std::uint32_t width, Pixel colour,
                         std::span<const RowPiece> pieces) {
  // The height passed is first + count, so only the width and the pieces are really tested here;
  // the check before it keeps that sum within 32 bits.
  if (count > UINT32_MAX - first || !piecesFit(width, first + count, first, count, width, pieces)) return;
  std::vector<Pixel> row(width, colour);
  for (const RowPiece& piece : pieces) std::ranges::copy(piece.pixels, row.begin() + piece.left);
  for (std::uint32_t k = 0; k < count; ++k) this->row(first + k, row);
}

bool RowSink::sparseFits(std::uint32_t width, std::uint32_t height, std::uint32_t y, std::uint32_t left,
                         std::uint32_t step, std::size_t count) {
  return y < height && step > 0 && count > 0 && left < width &&
         std::uint64_t{left} + std::uint64_t{count - 1} * step < width;
}

bool RowSink::latticeFits(std::uint32_t width, std::uint32_t height, const Lattice& lattice) {
  return lattice.rows > 0 && lattice.rowStep > 0 && lattice.top < height &&
         std::uint64_t{lattice.top} + std::uint64_t{lattice.rows - 1} * lattice.rowStep < height &&
         sparseFits(width, height, lattice.top, lattice.left, lattice.columnStep, lattice.columns);
}

void RowSink::fillLattice(const Lattice& lattice, Pixel colour) {
  // rows is tested first because rows - 1 would wrap at zero; the last row, top + (rows - 1) *
  // rowStep, is worked out in 64 bits so that each row number passed to sparseRow fits in 32 bits.
  if (lattice.rows == 0 || std::uint64_t{lattice.top} + std::uint64_t{lattice.rows - 1} * lattice.rowStep > UINT32_MAX) {
    return;
  }
  const std::vector<Pixel> row(lattice.columns, colour);
  for (std::uint32_t k = 0; k < lattice.rows; ++k) {
    sparseRow(lattice.top + k * lattice.rowStep, lattice.left, lattice.columnStep, row);
  }
}

}  // namespace moxilo
