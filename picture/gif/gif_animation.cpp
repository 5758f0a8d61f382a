#include "picture/gif/gif_animation.h"

#include <algorithm>

#include "picture/animation_canvas.h"
#include "picture/gif/gif_blocks.h"
#include "picture/gif/gif_frame_decoder.h"
#include "picture/picture_limits.h"

namespace moxilo {
namespace {

// The part of a frame that lies on the canvas.
CanvasRect clipFrame(const GifFrame& frame, Size canvas) {
  const auto w = static_cast<std::uint32_t>(canvas.width);
  const auto h = static_cast<std::uint32_t>(canvas.height);
  CanvasRect clip;
  clip.left = std::min(frame.left, w);
  clip.top = std::min(frame.top, h);
  clip.width = std::min(frame.width, w - clip.left);
  clip.height = std::min(frame.height, h - clip.top);
  return clip;
}

}  // namespace

struct GifAnimation::State {
  ByteSpan bytes;
  GifScreen screen;
  AnimationCanvas canvas{Size{}};
  int frameCount = 0;
  GifFrame current;
  // What lay under the rows the current frame drew, kept while its disposal
  // asks for it: `underLeft` and `underWidth` on each canvas row of `underRows`.
  std::uint32_t underLeft = 0;
  std::uint32_t underWidth = 0;
  std::vector<std::uint32_t> underRows;
  std::vector<Pixel> under;

  void draw(const GifFrame& frame);
  void takeOff();
};

// A frame's pixels past the decoding limit are not decoded at all; damaged
// image data (cut short, or an LZW code that makes no sense) draws the rows
// decoded before the damage and leaves the rest of the frame's area as it was.
// Either way the frame's delay and disposal apply as usual. Only the rows that
// the data yields are touched (saved, drawn, held by the canvas), so a frame
// costs in proportion to its data, not to the area it claims.
void GifAnimation::State::draw(const GifFrame& frame) {
  current = frame;
  const CanvasRect clip = clipFrame(frame, screen.size);
  underRows.clear();
  under.clear();
  underLeft = clip.left;
  underWidth = clip.width;
  if (clip.width == 0 || clip.height == 0) return;
  if (std::uint64_t{frame.width} * frame.height > kMaxCanvasPixels) return;

  const bool keepUnder = frame.disposal == GifDisposal::RestoreUnder;
  const GifPalette palette = gifPalette(frame);
  forEachGifRow(bytes, frame, static_cast<std::uint32_t>(screen.size.height),
                [&](std::uint32_t y, std::span<const std::uint8_t> indices) {
                  const std::span<Pixel> line = canvas.pixelsAt(y, clip.left, clip.width);
                  if (keepUnder) {
                    underRows.push_back(y);
                    under.insert(under.end(), line.begin(), line.end());
                  }
                  drawGifRow(line, indices, palette);
                });
}

void GifAnimation::State::takeOff() {
  for (std::size_t k = 0; k < underRows.size(); ++k) {
    const auto from = under.begin() + static_cast<std::ptrdiff_t>(k * underWidth);
    std::copy(from, from + underWidth, canvas.pixelsAt(underRows[k], underLeft, underWidth).begin());
  }
  underRows.clear();
  under.clear();
}

std::unique_ptr<GifAnimation> GifAnimation::create(ByteSpan bytes) {
  auto state = std::make_unique<State>();
  state->bytes = bytes;
  const auto screen = readGifScreen(bytes);
  if (!screen) return nullptr;
  state->screen = *screen;
  const auto first = readGifFrame(bytes, *screen, screen->firstBlock);
  if (!first) return nullptr;
  const auto width = static_cast<std::uint64_t>(screen->size.width);
  const auto height = static_cast<std::uint64_t>(screen->size.height);
  // A screen no scaler takes could never be shown.
  if (!withinPictureLimits(width, height) || width * height > kMaxCanvasPixels) return nullptr;

  // Every frame takes at least its 10-byte descriptor, so this walk is bounded
  // by the bytes; only the count is kept.
  for (auto frame = first; frame; frame = readGifFrame(bytes, *screen, frame->end)) {
    ++state->frameCount;
  }
  state->canvas = AnimationCanvas(screen->size);
  state->draw(*first);
  return std::unique_ptr<GifAnimation>(new GifAnimation(std::move(state)));
}

GifAnimation::GifAnimation(std::unique_ptr<State> state) : state_(std::move(state)) {}
GifAnimation::~GifAnimation() = default;

int GifAnimation::frameCount() const { return state_->frameCount; }
Size GifAnimation::size() const { return state_->screen.size; }
std::uint64_t GifAnimation::heldPixels() const { return state_->canvas.heldPixels(); }
int GifAnimation::currentDelayMs() const { return state_->current.delayMs; }
bool GifAnimation::drawCanvas(RowSink& sink) const { return state_->canvas.draw(sink); }

int GifAnimation::advance() {
  State& s = *state_;
  s.takeOff();
  auto next = readGifFrame(s.bytes, s.screen, s.current.end);
  if (!next) next = readGifFrame(s.bytes, s.screen, s.screen.firstBlock);
  s.draw(*next);
  return s.current.delayMs;
}

}  // namespace moxilo
