#pragma once
// The row interface between the decoders and the scalers. Platform-free.
#include <cstdint>
#include <span>

#include "picture/pixel.h"

namespace moxilo {

// A stretch of known pixels in a row, from column `left` on.
struct RowPiece {
  std::uint32_t left = 0;
  std::span<const Pixel> pixels;
};

// Receives a picture's rows as a decoder produces them. begin() comes first,
// once; it may refuse the size. Then every row index 0..height-1 arrives exactly
// once, by row() or piecedRows(), in any order (a BMP streams bottom-up, an
// interlaced GIF in passes).
class RowSink {
 public:
  virtual ~RowSink() = default;
  virtual bool begin(std::uint32_t width, std::uint32_t height) = 0;
  virtual void row(std::uint32_t y, std::span<const Pixel> pixels) = 0;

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
  void framedRows(std::uint32_t first, std::uint32_t count, Pixel colour, std::uint32_t before,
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
