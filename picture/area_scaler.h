#pragma once
// Area-averaging scaler (halftone): every target pixel is the average of the
// source area it covers, with exact fractional coverage on both axes, in
// integer arithmetic, rounded to nearest. Rows may arrive in any order and are
// folded into the target as they come, so the full-size picture is never held.
#include <cstdint>
#include <vector>

#include "picture/pixel.h"
#include "picture/row_sink.h"
#include "picture/still_image.h"

namespace moxilo {

class AreaScaler final : public RowSink {
 public:
  explicit AreaScaler(Size target);

  // Refuses a source beyond the picture limits or a target beyond the box limit.
  bool begin(std::uint32_t width, std::uint32_t height) override;
  void row(std::uint32_t y, std::span<const Pixel> pixels) override;
  // Time by the box and by the pieces, whatever `count` and `width` are.
  void piecedRows(std::uint32_t first, std::uint32_t count, std::uint32_t width, Pixel colour,
                  std::span<const RowPiece> pieces) override;

  // Time by the pixels given and the box.
  void sparseRow(std::uint32_t y, std::uint32_t left, std::uint32_t step, std::span<const Pixel> pixels) override;
  // Time by the box, whatever the lattice's size.
  void fillLattice(const Lattice& lattice, Pixel colour) override;

  // The target image; valid once every pixel has arrived.
  StillImage take() const;

 private:
  // The source columns under one target column, in units where a source pixel
  // is target-width wide and a target pixel source-width wide: the first
  // column (partly covered, or the only one), the columns wholly inside, each
  // of weight target-width, and the last, partly covered one.
  struct Cover {
    std::uint32_t lead = 0;
    std::uint32_t leadWeight = 0;
    std::uint32_t wholeBegin = 0;
    std::uint32_t wholeEnd = 0;
    std::uint32_t trail = 0;
    std::uint32_t trailWeight = 0;
  };

  // One row of `colour` and `pieces`, folded to target columns into rowSums_.
  void foldRow(Pixel colour, std::span<const RowPiece> pieces);
  // Source columns left, left + step, ... of one row folded into rowSums_.
  void foldSparse(std::uint32_t left, std::uint32_t step, std::span<const Pixel> pixels);
  // Adds rowSums_ for source rows first .. first + count - 1 to the target rows.
  void addRows(std::uint32_t first, std::uint32_t count);

  Size target_;
  std::uint32_t sourceWidth_ = 0;
  std::uint32_t sourceHeight_ = 0;
  std::vector<Cover> covers_;
  std::vector<std::uint64_t> rowSums_;  // one source row folded to target columns, 3 per pixel
  std::vector<std::uint64_t> sums_;     // weighted channel sums of every target pixel, 3 per pixel
};

}  // namespace moxilo
