/*
 * Keeps an animation canvas as sparse rows of pixel runs. pixelsAt finds or builds one run
 * covering the asked columns, joining runs closer than kJoinGap into it. draw hands each drawn row
 * to a sink as pieces on white, and fills the undrawn rows around them with white. held_ follows
 * the pixels all runs hold.
 */
#include "picture/animation_canvas.h"

#include <algorithm>


namespace moxilo {
namespace {

// Runes closer than this are joined into one: holding a little white
// costs less than keeping and handing over another piece.
constexpr std::uint64_t kJoinGap = 64;

}  // namespace

std::span<Pixel> AnimationCanvas::pixelsAt(std::uint32_t y, std::uint32_t left, std::uint32_t width) {
  if (width == 0) return {};
  std::vector<Run>& row = rows_[y];
  const std::uint64_t right = std::uint64_t{left} + width;
  // The runs the new one meets or comes close to: [from, to).
  const auto from = std::partition_point(row.begin(), row.end(),
                                         [&](const Run& s) { return s.end() + kJoinGap < left; });
  // `from` is the first run ending within kJoinGap of left; `to` stops at the first run starting
  // more than kJoinGap past right.
  const auto to = std::partition_point(from, row.end(), [&](const Run& s) { return s.left <= right + kJoinGap; });
  // A single run that already covers the asked columns is handed out as it is, with no copy or
  // growth.
  if (to - from == 1 && from->left <= left && from->end() >= right) {
    return {from->pixels.data() + (left - from->left), width};
  }
  Run joined;
  joined.left = from == to ? left : std::min(left, from->left);
  const std::uint64_t end = from == to ? right : std::max(right, (to - 1)->end());
  // Example: runs [0,10) and [80,90), asking left 20 width 5: both lie within 64 of [20,25), so
  // one run [0,90) is built, white between them.
  joined.pixels.assign(end - joined.left, kWhite);
  for (auto s = from; s != to; ++s) {
    std::ranges::copy(s->pixels, joined.pixels.begin() + (s->left - joined.left));
    held_ -= s->pixels.size();
  }
  held_ += joined.pixels.size();
  // erase returns where the removed runs stood, so the joined run takes their place and the row
  // stays sorted and apart; earlier spans into the row become invalid.
  const auto at = row.insert(row.erase(from, to), std::move(joined));
  return {at->pixels.data() + (left - at->left), width};
}

bool AnimationCanvas::draw(RowSink& sink) const {
  const auto width = static_cast<std::uint32_t>(size_.width);
  const auto height = static_cast<std::uint32_t>(size_.height);
  if (!sink.begin(width, height)) return false;
  std::vector<RowPiece> pieces;
  std::uint32_t y = 0;
  for (const auto& [drawnRow, runs] : rows_) {
    // Rows no frame drew, between drawn ones, go to the sink as white in one call.
    if (drawnRow > y) sink.fillRows(y, drawnRow - y, kWhite, width);
    pieces.clear();
    for (const Run& s : runs) pieces.push_back({s.left, s.pixels});
    sink.piecedRows(drawnRow, 1, width, kWhite, pieces);
    y = drawnRow + 1;
  }
  if (y < height) sink.fillRows(y, height - y, kWhite, width);
  return true;
}

}  // namespace moxilo
