#pragma once
// The row interface between the decoders and the scalers. Platform-free.
#include <cstddef>
#include <cstdint>
#include <span>

#include "picture/pixel.h"

namespace moxilo {

// A stretch of known pixels in a row, from column `left` on.
struct RowPiece {
  std::uint32_t left = 0;
  std::span<const Pixel> pixels;
};

// Evenly spaced pixels: rows top, top + rowStep, ... (`rows` of them), and in
// each the columns left, left + columnStep, ... (`columns` of them).
struct Lattice {
  std::uint32_t top = 0;
  std::uint32_t rowStep = 1;
  std::uint32_t rows = 0;
  std::uint32_t left = 0;
  std::uint32_t columnStep = 1;
  std::uint32_t columns = 0;
};

// Receives a picture's pixels as a decoder produces them. begin() comes first,
// once; it may refuse the size. Then every pixel arrives exactly once, in any
// order: whole rows by row() or piecedRows() (a BMP streams bottom-up, an
// interlaced GIF in passes), or a row's evenly spaced pixels by sparseRow() and
// fillLattice() (each pass of an interlaced PNG gives every n-th pixel of
// every m-th row). What the decode is asked for (a part, a cancel) is no
// business of the sink's: it comes with the request (decode_request.h).
class RowSink {
 public:
  virtual ~RowSink() = default;
  virtual bool begin(std::uint32_t width, std::uint32_t height) = 0;
  virtual void row(std::uint32_t y, std::span<const Pixel> pixels) = 0;

  // Pixels of row y at columns left, left + step, ...: pixels[k] is column
  // left + k * step.
  virtual void sparseRow(std::uint32_t y, std::uint32_t left, std::uint32_t step,
                         std::span<const Pixel> pixels) = 0;

  // Every pixel of `lattice` in `colour`: what damaged data left out of the
  // passes of an interlaced picture, so that a sink that scales can add it in
  // time by its box, not by the picture. This one spells the rows out and
  // hands them to sparseRow().
  virtual void fillLattice(const Lattice& lattice, Pixel colour);

  // Whether a sparseRow() of `count` pixels lies inside a picture of `width` x `height`.
  static bool sparseFits(std::uint32_t width, std::uint32_t height, std::uint32_t y, std::uint32_t left,
                         std::uint32_t step, std::size_t count);
  // Whether `lattice` has pixels and lies inside a picture of `width` x `height`.
  static bool latticeFits(std::uint32_t width, std::uint32_t height, const Lattice& lattice);

  // Rows first .. first + count - 1, all alike and `width` wide: `colour`,
  // except where `pieces` (left to right, apart) lie. Parts of a picture that
  // no data describes, such as the screen around a GIF image or the rows below
  // damaged data, come this way, so that a sink that scales can add them in
  // time by its box and the pieces, not by the picture.
  // This one spells the rows out and hands them to row().
  virtual void piecedRows(std::uint32_t first, std::uint32_t count, std::uint32_t width, Pixel colour,
                          std::span<const RowPiece> pieces);

  // Whether piecedRows' arguments lie inside a picture of `width` x `height`.
  static bool piecesFit(std::uint32_t width, std::uint32_t height, std::uint32_t first, std::uint32_t count,
                        std::uint32_t rowWidth, std::span<const RowPiece> pieces);

  // Rows of `before` pixels of `colour`, then `pixels`, then `after` more of `colour`.
  void paddedRows(std::uint32_t first, std::uint32_t count, Pixel colour, std::uint32_t before,
                  std::span<const Pixel> pixels, std::uint32_t after) {
    const RowPiece piece{before, pixels};
    const std::uint64_t width = std::uint64_t{before} + pixels.size() + after;
    if (width > UINT32_MAX) return;
    piecedRows(first, count, static_cast<std::uint32_t>(width), colour, {&piece, 1});
  }

  // One row of pixels as a piece that fills it: row() for a sink whose work
  // is all in piecedRows().
  void rowAsPiece(std::uint32_t y, std::span<const Pixel> pixels) {
    const RowPiece piece{0, pixels};
    if (pixels.size() <= UINT32_MAX) piecedRows(y, 1, static_cast<std::uint32_t>(pixels.size()), 0, {&piece, 1});
  }

  // Whole rows of one colour.
  void fillRows(std::uint32_t first, std::uint32_t count, Pixel colour, std::uint32_t width) {
    piecedRows(first, count, width, colour, {});
  }
};

}  // namespace moxilo
