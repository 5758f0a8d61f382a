/*
 * Plays an animated WebP frame by frame from the compressed bytes. The demuxer gives the frame
 * index, and FrameIterator releases its iterator on every path. create() checks the animation flag
 * and the canvas size, counts the whole frames and draws frame 1. advance() clears the current
 * frame's area when its disposal asks for it, steps to the next frame (wrapping to frame 1 on a
 * fresh canvas) and draws it. State holds the demuxer, the canvas, a buffer of one frame's size,
 * and the current frame's place, disposal and delay, which draw() resets before reading each
 * frame.
 */
#include "picture/webp/webp_animation.h"

#include <algorithm>
#include <vector>

#include <webp/decode.h>
#include <webp/demux.h>

#include "picture/animation_canvas.h"
#include "picture/picture_limits.h"
#include "picture/webp/webp_pixels.h"

namespace moxilo {
namespace {

struct DemuxDeleter {
  void operator()(WebPDemuxer* demux) const { WebPDemuxDelete(demux); }
};

// Walks the frames with the demuxer's iterator, released on every path.
class FrameIterator {
 public:
  // iter_ starts value-initialized and the destructor releases it whether or not WebPDemuxGetFrame
  // found the frame, so a missing frame needs no separate cleanup.
  FrameIterator(const WebPDemuxer* demux, int frame) : found_(WebPDemuxGetFrame(demux, frame, &iter_) != 0) {}
  ~FrameIterator() { WebPDemuxReleaseIterator(&iter_); }
  FrameIterator(const FrameIterator&) = delete;
  FrameIterator& operator=(const FrameIterator&) = delete;

  bool found() const { return found_; }
  bool next() { return WebPDemuxNextFrame(&iter_) != 0; }
  const WebPIterator& operator*() const { return iter_; }
  const WebPIterator* operator->() const { return &iter_; }

 private:
  WebPIterator iter_{};
  bool found_;
};

// The frames up to the first that the data cuts short.
int countWholeFrames(const WebPDemuxer* demux) {
  int count = 0;
  FrameIterator iter(demux, 1);
  if (!iter.found()) return 0;
  do {
    // With partial data the demuxer marks a frame cut short as not complete, so counting stops
    // before it and create() plays only the frames ahead of it.
    if (!iter->complete) break;
    ++count;
  } while (iter.next());
  return count;
}

std::unique_ptr<WebPDemuxer, DemuxDeleter> demuxHeader(ByteSpan bytes) {
  const WebPData data{bytes.data(), bytes.size()};
  WebPDemuxState state = WEBP_DEMUX_PARSE_ERROR;
  // WebPDemuxPartial accepts data that ends early. Only a state at or past
  // WEBP_DEMUX_PARSED_HEADER gives the canvas size and flags, so a parse error or an unfinished
  // header gives a null demuxer.
  std::unique_ptr<WebPDemuxer, DemuxDeleter> demux(WebPDemuxPartial(&data, &state));
  if (state < WEBP_DEMUX_PARSED_HEADER) demux.reset();
  return demux;
}

}  // namespace

int countWebPFrames(ByteSpan bytes) {
  const auto demux = demuxHeader(bytes);
  // A still WebP lacks ANIMATION_FLAG and counts as 0 frames here, matching create(), which
  // returns nullptr for it.
  if (!demux || !(WebPDemuxGetI(demux.get(), WEBP_FF_FORMAT_FLAGS) & ANIMATION_FLAG)) return 0;
  return countWholeFrames(demux.get());
}

struct WebPAnimation::State {
  std::unique_ptr<WebPDemuxer, DemuxDeleter> demux;
  AnimationCanvas canvas{Size{}};
  // draw() resizes it to each frame's width x height, so only one frame's pixels are held beside
  // the canvas.
  std::vector<std::uint32_t> frame;  // the due frame as the library decodes it, BGRA
  int frameCount = 0;
  int current = 0;  // 1-based, as the demuxer counts
  // Empty until draw() places a frame inside the canvas, so fill() for a frame that was not drawn
  // touches no rows.
  CanvasRect currentRect;
  bool disposeCurrent = false;
  int delayMs = kZeroDelayMs;

  void draw(int number);
  bool decodeFrame(const WebPIterator& iter);
  void fill(const CanvasRect& rect);
};

void WebPAnimation::State::fill(const CanvasRect& rect) {
  for (std::uint32_t y = rect.top; y < rect.top + rect.height; ++y) {
    std::ranges::fill(canvas.pixelsAt(y, rect.left, rect.width), kWhite);
  }
}

// Decodes the due frame as BGRA into `frame`, over what it holds: rows that
// damaged data does not reach keep it.
bool WebPAnimation::State::decodeFrame(const WebPIterator& iter) {
  WebPDecoderConfig config;
  if (!WebPInitDecoderConfig(&config)) return false;
  if (WebPGetFeatures(iter.fragment.bytes, iter.fragment.size, &config.input) != VP8_STATUS_OK) return false;
  // The fragment's own header must give the size the demuxer reported, or the buffer sized from
  // the demuxer would not match what the decoder writes.
  if (config.input.width != iter.width || config.input.height != iter.height) return false;
  config.output.colorspace = MODE_BGRA;
  // Decoding into `frame` itself, rather than into library memory, is what lets rows the decoder
  // never reaches keep what the buffer held before.
  config.output.is_external_memory = 1;
  config.output.u.RGBA.rgba = reinterpret_cast<std::uint8_t*>(frame.data());
  config.output.u.RGBA.stride = static_cast<int>(currentRect.width * sizeof(std::uint32_t));
  config.output.u.RGBA.size = frame.size() * sizeof(std::uint32_t);
  return WebPDecode(iter.fragment.bytes, iter.fragment.size, &config) == VP8_STATUS_OK;
}

void WebPAnimation::State::draw(int number) {
  current = number;
  const FrameIterator iter(demux.get(), number);
  // Resetting first means a missing or misplaced frame leaves no area to dispose and plays with
  // kZeroDelayMs.
  currentRect = {};
  disposeCurrent = false;
  delayMs = kZeroDelayMs;
  if (!iter.found()) return;
  // A duration of 0 or less plays as kZeroDelayMs.
  delayMs = iter->duration > 0 ? iter->duration : kZeroDelayMs;
  disposeCurrent = iter->dispose_method == WEBP_MUX_DISPOSE_BACKGROUND;
  // The demuxer keeps frames inside the canvas; a frame that is not is not drawn.
  const auto canvasWidth = static_cast<std::uint32_t>(canvas.size().width);
  const auto canvasHeight = static_cast<std::uint32_t>(canvas.size().height);
  if (iter->x_offset < 0 || iter->y_offset < 0 || iter->width <= 0 || iter->height <= 0) return;
  const CanvasRect rect{static_cast<std::uint32_t>(iter->x_offset), static_cast<std::uint32_t>(iter->y_offset),
                  static_cast<std::uint32_t>(iter->width), static_cast<std::uint32_t>(iter->height)};
  // Compared by subtraction so left + width cannot wrap. For example, on a canvas 100 wide, left
  // 90 and width 20 fail, because 20 > 100 - 90.
  if (rect.left > canvasWidth || rect.width > canvasWidth - rect.left || rect.top > canvasHeight ||
      rect.height > canvasHeight - rect.top) {
    return;
  }
  currentRect = rect;
  frame.resize(std::size_t{rect.width} * rect.height);
  auto frameRow = [&](std::uint32_t y) { return std::span(frame).subspan(std::size_t{y} * rect.width, rect.width); };
  if (!iter->has_alpha) {
    // An opaque frame covers its area whatever the blend rule. It is decoded
    // over the canvas's pixels, so that where damaged data stops the decoding
    // part way the canvas shows through, and only its alpha bytes are cleared.
    for (std::uint32_t y = 0; y < rect.height; ++y) {
      std::ranges::copy(canvas.pixelsAt(rect.top + y, rect.left, rect.width), frameRow(y).begin());
    }
    // The result is not checked: rows the decoder wrote hold the frame, and the rest still hold
    // the canvas copy, so either way the area can be written back.
    decodeFrame(*iter);
    for (std::uint32_t y = 0; y < rect.height; ++y) {
      // withoutAlpha drops the alpha byte as each row goes back onto the opaque canvas.
      std::ranges::transform(frameRow(y), canvas.pixelsAt(rect.top + y, rect.left, rect.width).begin(),
                             withoutAlpha);
    }
    return;
  }
  // A transparent frame that fails to decode is not composed, since the buffer would hold stale
  // pixels from an earlier frame.
  if (!decodeFrame(*iter)) return;
  // With blending, the frame goes over the canvas pixels. Without it, the frame replaces its area,
  // and its transparent pixels show white.
  const bool blend = iter->blend_method == WEBP_MUX_BLEND;
  for (std::uint32_t y = 0; y < rect.height; ++y) {
    const std::span<const std::uint32_t> source = frameRow(y);
    const std::span<Pixel> target = canvas.pixelsAt(rect.top + y, rect.left, rect.width);
    if (blend) {
      for (std::uint32_t x = 0; x < rect.width; ++x) target[x] = webp::over(source[x], target[x]);
    } else {
      for (std::uint32_t x = 0; x < rect.width; ++x) target[x] = webp::overWhite(source[x]);
    }
  }
}

std::unique_ptr<WebPAnimation> WebPAnimation::create(ByteSpan bytes) {
  auto state = std::make_unique<State>();
  state->demux = demuxHeader(bytes);
  // No demuxer means a header that did not parse; no ANIMATION_FLAG means a still picture. Both
  // give nullptr.
  if (!state->demux || !(WebPDemuxGetI(state->demux.get(), WEBP_FF_FORMAT_FLAGS) & ANIMATION_FLAG)) return nullptr;
  const std::uint32_t width = WebPDemuxGetI(state->demux.get(), WEBP_FF_CANVAS_WIDTH);
  const std::uint32_t height = WebPDemuxGetI(state->demux.get(), WEBP_FF_CANVAS_HEIGHT);
  // The pixel count is taken in 64 bits, so a large claimed width times height cannot wrap below
  // kMaxCanvasPixels.
  if (!withinPictureLimits(width, height) || std::uint64_t{width} * height > kMaxCanvasPixels) return nullptr;
  state->frameCount = countWholeFrames(state->demux.get());
  if (state->frameCount == 0) return nullptr;
  // The canvas is made only after the size and frame checks pass.
  state->canvas = AnimationCanvas(Size{static_cast<int>(width), static_cast<int>(height)});
  state->draw(1);
  return std::unique_ptr<WebPAnimation>(new WebPAnimation(std::move(state)));
}

WebPAnimation::WebPAnimation(std::unique_ptr<State> state) : state_(std::move(state)) {}
WebPAnimation::~WebPAnimation() = default;

int WebPAnimation::frameCount() const { return state_->frameCount; }
Size WebPAnimation::size() const { return state_->canvas.size(); }
std::uint64_t WebPAnimation::heldPixels() const { return state_->canvas.heldPixels(); }
int WebPAnimation::currentDelayMs() const { return state_->delayMs; }

bool WebPAnimation::drawCanvas(RowSink& sink) const { return state_->canvas.draw(sink); }

int WebPAnimation::advance() {
  State& s = *state_;
  // Disposal belongs to the frame just shown, so its area is cleared before the next frame draws
  // over it.
  if (s.disposeCurrent) s.fill(s.currentRect);
  int next = s.current + 1;
  if (next > s.frameCount) {
    next = 1;
    // A fresh canvas makes each loop start as the first pass did, rather than on the last frame's
    // result.
    s.canvas = AnimationCanvas(s.canvas.size());
  }
  s.draw(next);
  return s.delayMs;
}

}  // namespace moxilo
