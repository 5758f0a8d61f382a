#pragma once
// Shared by every picture fuzzer. A fuzzer is a file fuzz/picture_<name>_fuzzer.cpp
// that defines LLVMFuzzerTestOneInput with these checks; fuzz/pictures.cmake
// builds each one with libFuzzer, and tests/replays/pictures_fuzz_replay.cmake builds it
// with fuzz_replay_main.cpp into a plain program that replays corpus folders.
// A broken invariant aborts, so it is a finding just like a crash.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <variant>
#include <vector>

#include "picture/animation.h"
#include "picture/decode_status.h"
#include "picture/decoded_picture.h"
#include "picture/picture_limits.h"

namespace moxilo::fuzz {

[[noreturn]] inline void fail(const char* what) {
  std::fprintf(stderr, "picture invariant broken: %s\n", what);
  std::abort();
}

inline void check(bool ok, const char* what) {
  if (!ok) fail(what);
}

// Keeps the pixel reads of every input alive through the optimiser.
inline volatile std::uint64_t gDigest = 0;

inline void touch(std::span<const Pixel> pixels) {
  std::uint64_t digest = 0;
  for (const Pixel p : pixels) {
    check((p >> 24) == 0, "pixel with bits above 0x00FFFFFF");
    digest += p;
  }
  gDigest = gDigest + digest;
}

// The sink refuses pictures above this many pixels, so that one input costs
// milliseconds; the decoders' header checks still run on such inputs.
inline constexpr std::uint64_t kFuzzMaxPixels = std::uint64_t{1} << 22;

// Checks the row contract: one begin() within the limits, then every pixel
// exactly once, each row at least the width long.
class CheckingSink final : public RowSink {
 public:
  bool begin(std::uint32_t width, std::uint32_t height) override {
    check(!begun_, "begin() called twice");
    begun_ = true;
    check(withinPictureLimits(width, height), "begin() past the picture limits");
    if (std::uint64_t{width} * height > kFuzzMaxPixels) return false;
    width_ = width;
    height_ = height;
    rowPixels_.assign(height, 0);
    accepted_ = true;
    return true;
  }

  void row(std::uint32_t y, std::span<const Pixel> pixels) override {
    check(accepted_, "row() without an accepted begin()");
    check(y < height_, "row index past the height");
    check(pixels.size() >= width_, "row shorter than the width");
    markRow(y);
    touch(pixels.first(width_));
  }

  void piecedRows(std::uint32_t first, std::uint32_t count, std::uint32_t width, Pixel colour,
                  std::span<const RowPiece> pieces) override {
    check(accepted_, "piecedRows() without an accepted begin()");
    check(piecesFit(width_, height_, first, count, width, pieces), "pieces outside the picture or out of order");
    check((colour >> 24) == 0, "run colour with bits above 0x00FFFFFF");
    for (std::uint32_t y = first; y < first + count; ++y) markRow(y);
    for (const RowPiece& piece : pieces) touch(piece.pixels);
  }

  void sparseRow(std::uint32_t y, std::uint32_t left, std::uint32_t step, std::span<const Pixel> pixels) override {
    check(accepted_, "sparseRow() without an accepted begin()");
    check(sparseFits(width_, height_, y, left, step, pixels.size()), "sparse row outside the picture");
    for (std::size_t k = 0; k < pixels.size(); ++k) mark(y, left + k * step);
    touch(pixels);
  }

  void fillLattice(const Lattice& lattice, Pixel colour) override {
    check(accepted_, "fillLattice() without an accepted begin()");
    check(latticeFits(width_, height_, lattice), "lattice outside the picture");
    check((colour >> 24) == 0, "lattice colour with bits above 0x00FFFFFF");
    for (std::uint64_t r = 0; r < lattice.rows; ++r) {
      for (std::uint64_t c = 0; c < lattice.columns; ++c) {
        mark(lattice.top + r * lattice.rowStep, lattice.left + c * lattice.columnStep);
      }
    }
  }

  // A success must have delivered every pixel of an accepted picture; a
  // refused picture must not succeed.
  void finish(DecodeStatus status) const {
    if (status != DecodeStatus::Ok) return;
    check(accepted_, "success although the sink refused the picture");
    for (const std::uint32_t n : rowPixels_) check(n == width_, "success without every pixel");
  }

 private:
  // Whole rows are counted by row; the single pixels of sparse rows are also
  // marked one by one, in a map made at the first of them.
  void markRow(std::uint32_t y) {
    check(rowPixels_[y] == 0, "row delivered twice, or over sparse pixels");
    rowPixels_[y] = width_;
  }
  void mark(std::uint64_t y, std::uint64_t x) {
    if (sparseSeen_.empty()) sparseSeen_.assign(std::size_t{width_} * height_, false);
    const std::size_t at = y * width_ + x;
    check(!sparseSeen_[at] && rowPixels_[y] < width_, "pixel delivered twice");
    sparseSeen_[at] = true;
    ++rowPixels_[y];
  }

  bool begun_ = false;
  bool accepted_ = false;
  std::uint32_t width_ = 0;
  std::uint32_t height_ = 0;
  std::vector<std::uint32_t> rowPixels_;  // pixels delivered in each row
  std::vector<bool> sparseSeen_;
};

// A still image that a scaler made for `box`.
inline void checkStill(const StillImage& still, Size box) {
  check(still.size.width == box.width && still.size.height == box.height, "still image not of the box size");
  check(still.pixels.size() == static_cast<std::size_t>(box.width) * box.height, "still image pixel count");
  touch(still.pixels);
}

// An icon chosen from `bytes`: its resource lies inside them.
inline void checkIcon(const IconImage& icon, ByteSpan bytes) {
  check(icon.resource.data() >= bytes.data() &&
            icon.resource.data() + icon.resource.size() <= bytes.data() + bytes.size(),
        "icon resource outside the bytes");
  check(icon.width > 0 && icon.height > 0 && static_cast<std::uint32_t>(icon.width) <= kMaxPictureSide &&
            static_cast<std::uint32_t>(icon.height) <= kMaxPictureSide,
        "icon size");
}

// What decodePicture returned for `box`. An animation is checked by the
// animation fuzzer.
inline void checkDecoded(const DecodedPicture& picture, Size box, ByteSpan bytes) {
  if (const auto* still = std::get_if<StillImage>(&picture)) checkStill(*still, box);
  if (const auto* icon = std::get_if<IconImage>(&picture)) checkIcon(*icon, bytes);
}

// Two passes over the frames of a short animation show the loop; longer ones
// are stepped through in part so that one input stays cheap.
inline constexpr int kMaxAnimationSteps = 64;

// An animation's canvas as it stands: inside its limits, holding no more than
// its screen, with a delay, and drawn whole into a checking sink.
inline void checkCanvas(const Animation& animation) {
  const Size size = animation.size();
  check(size.width > 0 && size.height > 0, "empty canvas");
  const auto pixels = static_cast<std::uint64_t>(size.width) * size.height;
  check(pixels <= kMaxCanvasPixels, "canvas past its limit");
  check(animation.heldPixels() <= pixels, "canvas holds more than its screen");
  check(animation.currentDelayMs() > 0, "delay of 0 ms");
  CheckingSink sink;
  if (animation.drawCanvas(sink)) sink.finish(DecodeStatus::Ok);
}

// Checks the first canvas, then steps through the frames checking each one.
inline void playAnimation(Animation& animation) {
  check(animation.frameCount() > 0, "animation without frames");
  checkCanvas(animation);
  const int steps = animation.frameCount() * 2 < kMaxAnimationSteps ? animation.frameCount() * 2 : kMaxAnimationSteps;
  for (int i = 0; i < steps; ++i) {
    check(animation.advance() == animation.currentDelayMs(), "delay of the new frame");
    checkCanvas(animation);
  }
}

}  // namespace moxilo::fuzz
