#pragma once
// One decode, two sinks: every row handed to both (the box's scaler and the
// working copy kept for zooming, from the same pass over the file). Platform-free.
#include "picture/row_sink.h"

namespace moxilo {

class TeeSink final : public RowSink {
 public:
  TeeSink(RowSink& first, RowSink& second) : first_(first), second_(second) {}

  // Both must take the size.
  bool begin(std::uint32_t width, std::uint32_t height) override {
    return first_.begin(width, height) && second_.begin(width, height);
  }
  void row(std::uint32_t y, std::span<const Pixel> pixels) override {
    first_.row(y, pixels);
    second_.row(y, pixels);
  }
  void sparseRow(std::uint32_t y, std::uint32_t left, std::uint32_t step, std::span<const Pixel> pixels) override {
    first_.sparseRow(y, left, step, pixels);
    second_.sparseRow(y, left, step, pixels);
  }
  void fillLattice(const Lattice& lattice, Pixel colour) override {
    first_.fillLattice(lattice, colour);
    second_.fillLattice(lattice, colour);
  }
  void piecedRows(std::uint32_t first, std::uint32_t count, std::uint32_t width, Pixel colour,
                  std::span<const RowPiece> pieces) override {
    first_.piecedRows(first, count, width, colour, pieces);
    second_.piecedRows(first, count, width, colour, pieces);
  }

 private:
  RowSink& first_;
  RowSink& second_;
};

}  // namespace moxilo
