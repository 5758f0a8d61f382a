#pragma once
// Area-averaging scaler (halftone): every target pixel is the average of the
// source area it covers, with exact fractional coverage on both axes, in
// integer arithmetic, rounded to nearest. Rows may arrive in any order and are
// folded into the target as they come, so the full-size picture is never held.
// The target shows the whole source, or a window of it whose edges lie on
// steps of 1/kWindowSteps of a source pixel (the zoomed view of a part).
#include <cstdint>
#include <vector>

#include "picture/pixel.h"
#include "picture/row_sink.h"
#include "picture/still_image.h"

namespace moxilo {

// A source pixel's side in the units of a SourceWindow.
inline constexpr std::uint64_t kWindowSteps = 256;

// A rectangle of the source in 1/kWindowSteps of a source pixel.
struct SourceWindow {
  std::uint64_t left = 0;
  std::uint64_t top = 0;
  std::uint64_t width = 0;
  std::uint64_t height = 0;
};

class AreaScaler final : public RowSink {
 public:
  explicit AreaScaler(Size target);

  // Refuses a source beyond the picture limits or a target beyond the box limit.
  bool begin(std::uint32_t width, std::uint32_t height) override;
  // The target shows `window` of the source only, which must lie inside it
  // and be at least a step on each side; rows and columns outside it are
  // passed over.
  bool begin(std::uint32_t width, std::uint32_t height, const SourceWindow& window);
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
  // One axis in fine units, where a source pixel is `pixel` = kWindowSteps x
  // target-side long and a target pixel `cell` = the window's side in steps:
  // target pixel j covers [start + j x cell, start + (j + 1) x cell).
  struct Axis {
    std::uint64_t pixel = 0;
    std::uint64_t start = 0;
    std::uint64_t cell = 0;
  };

  // The source columns under one target column, in fine units: the first
  // column (partly covered, or the only one), the columns wholly inside, each
  // of weight `pixel`, and the last, partly covered one.
  struct Cover {
    std::uint32_t lead = 0;
    std::uint32_t leadWeight = 0;
    std::uint32_t wholeBegin = 0;
    std::uint32_t wholeEnd = 0;
    std::uint32_t trail = 0;
    std::uint32_t trailWeight = 0;
  };

  // One axis of a window: `length` steps of 1/`steps` of a source pixel from `start`.
  struct Span {
    std::uint64_t steps = 1;
    std::uint64_t start = 0;
    std::uint64_t length = 0;
  };
  static Axis axisFor(const Span& span, std::uint64_t targetSide);
  static std::uint64_t overlap(const Axis& axis, std::uint64_t i, std::uint64_t end, std::uint64_t j);
  static std::uint64_t spacedWeight(const Axis& axis, std::uint64_t a, std::uint64_t step, std::uint64_t count,
                                    std::uint64_t j);
  bool start(std::uint32_t width, std::uint32_t height, const Span& across, const Span& down);

  // One row of `colour` and `pieces`, folded to target columns into rowSums_.
  void foldRow(Pixel colour, std::span<const RowPiece> pieces);
  // Source columns left, left + step, ... of one row folded into rowSums_.
  void foldSparse(std::uint32_t left, std::uint32_t step, std::span<const Pixel> pixels);
  // Adds rowSums_ for source rows first .. first + count - 1 to the target rows.
  void addRows(std::uint32_t first, std::uint32_t count);
  // Whether source rows first .. first + count - 1 reach into the window.
  bool inWindowRows(std::uint32_t first, std::uint32_t count) const;

  Size target_;
  std::uint32_t sourceWidth_ = 0;
  std::uint32_t sourceHeight_ = 0;
  Axis across_;
  Axis down_;
  std::uint32_t firstColumn_ = 0;  // the source columns under the window
  std::uint32_t lastColumn_ = 0;
  std::vector<Cover> covers_;
  std::vector<std::uint64_t> rowSums_;  // one source row folded to target columns, 3 per pixel
  std::vector<std::uint64_t> sums_;     // weighted channel sums of every target pixel, 3 per pixel
};

}  // namespace moxilo
