#include "picture/webp/webp_animation.h"

#include <algorithm>
#include <vector>

#include <webp/decode.h>
#include <webp/demux.h>

#include "picture/picture_limits.h"
#include "picture/webp/webp_pixels.h"

namespace moxilo {
namespace {

struct DemuxDeleter {
  void operator()(WebPDemuxer* demux) const { WebPDemuxDelete(demux); }
};

struct Rect {
  std::uint32_t left = 0;
  std::uint32_t top = 0;
  std::uint32_t width = 0;
  std::uint32_t height = 0;

  bool empty() const { return width == 0 || height == 0; }
};

Rect unite(const Rect& a, const Rect& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  const std::uint32_t left = std::min(a.left, b.left);
  const std::uint32_t top = std::min(a.top, b.top);
  const std::uint32_t right = std::max(a.left + a.width, b.left + b.width);
  const std::uint32_t bottom = std::max(a.top + a.height, b.top + b.height);
  return {left, top, right - left, bottom - top};
}

// Walks the frames with the demuxer's iterator, released on every path.
class FrameIterator {
 public:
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
    if (!iter->complete) break;
    ++count;
  } while (iter.next());
  return count;
}

std::unique_ptr<WebPDemuxer, DemuxDeleter> demuxHeader(ByteSpan bytes) {
  const WebPData data{bytes.data(), bytes.size()};
  WebPDemuxState state = WEBP_DEMUX_PARSE_ERROR;
  std::unique_ptr<WebPDemuxer, DemuxDeleter> demux(WebPDemuxPartial(&data, &state));
  if (state < WEBP_DEMUX_PARSED_HEADER) demux.reset();
  return demux;
}

}  // namespace

int countWebPFrames(ByteSpan bytes) {
  const auto demux = demuxHeader(bytes);
  if (!demux || !(WebPDemuxGetI(demux.get(), WEBP_FF_FORMAT_FLAGS) & ANIMATION_FLAG)) return 0;
  return countWholeFrames(demux.get());
}

struct WebPAnimation::State {
  std::unique_ptr<WebPDemuxer, DemuxDeleter> demux;
  Size size;
  std::vector<Pixel> canvas;
  std::vector<std::uint32_t> frame;  // the due frame as the library decodes it, BGRA
  int frameCount = 0;
  int current = 0;  // 1-based, as the demuxer counts
  Rect currentRect;
  bool disposeCurrent = false;
  int delayMs = kZeroDelayMs;
  Rect drawn;  // where frames have drawn since the canvas was last all white

  void draw(int number);
  bool decodeFrame(const WebPIterator& iter, std::uint32_t* target, std::uint32_t stride);
  void fill(const Rect& rect);
};

void WebPAnimation::State::fill(const Rect& rect) {
  for (std::uint32_t y = rect.top; y < rect.top + rect.height; ++y) {
    Pixel* row = canvas.data() + std::size_t{y} * static_cast<std::uint32_t>(size.width) + rect.left;
    std::fill(row, row + rect.width, webp::kWhite);
  }
}

// Decodes the frame as BGRA into `target`, rows `stride` pixels apart.
bool WebPAnimation::State::decodeFrame(const WebPIterator& iter, std::uint32_t* target, std::uint32_t stride) {
  WebPDecoderConfig config;
  if (!WebPInitDecoderConfig(&config)) return false;
  if (WebPGetFeatures(iter.fragment.bytes, iter.fragment.size, &config.input) != VP8_STATUS_OK) return false;
  if (config.input.width != iter.width || config.input.height != iter.height) return false;
  config.output.colorspace = MODE_BGRA;
  config.output.is_external_memory = 1;
  config.output.u.RGBA.rgba = reinterpret_cast<std::uint8_t*>(target);
  config.output.u.RGBA.stride = static_cast<int>(stride * sizeof(std::uint32_t));
  config.output.u.RGBA.size =
      (std::size_t{stride} * (currentRect.height - 1) + currentRect.width) * sizeof(std::uint32_t);
  return WebPDecode(iter.fragment.bytes, iter.fragment.size, &config) == VP8_STATUS_OK;
}

void WebPAnimation::State::draw(int number) {
  current = number;
  const FrameIterator iter(demux.get(), number);
  currentRect = {};
  disposeCurrent = false;
  delayMs = kZeroDelayMs;
  if (!iter.found()) return;
  delayMs = iter->duration > 0 ? iter->duration : kZeroDelayMs;
  disposeCurrent = iter->dispose_method == WEBP_MUX_DISPOSE_BACKGROUND;
  // The demuxer keeps frames inside the canvas; a frame that is not is not drawn.
  const auto canvasWidth = static_cast<std::uint32_t>(size.width);
  const auto canvasHeight = static_cast<std::uint32_t>(size.height);
  if (iter->x_offset < 0 || iter->y_offset < 0 || iter->width <= 0 || iter->height <= 0) return;
  const Rect rect{static_cast<std::uint32_t>(iter->x_offset), static_cast<std::uint32_t>(iter->y_offset),
                  static_cast<std::uint32_t>(iter->width), static_cast<std::uint32_t>(iter->height)};
  if (rect.left > canvasWidth || rect.width > canvasWidth - rect.left || rect.top > canvasHeight ||
      rect.height > canvasHeight - rect.top) {
    return;
  }
  currentRect = rect;
  Pixel* const corner = canvas.data() + std::size_t{rect.top} * canvasWidth + rect.left;
  if (!iter->has_alpha) {
    // An opaque frame covers its area whatever the blend rule: it is decoded
    // straight onto the canvas and only its alpha bytes are cleared, also
    // where damaged data stopped the decoding part way.
    decodeFrame(*iter, corner, canvasWidth);
    for (std::uint32_t y = 0; y < rect.height; ++y) {
      Pixel* row = corner + std::size_t{y} * canvasWidth;
      for (std::uint32_t x = 0; x < rect.width; ++x) row[x] &= 0xFFFFFF;
    }
    drawn = unite(drawn, rect);
    return;
  }
  frame.resize(std::size_t{rect.width} * rect.height);
  if (!decodeFrame(*iter, frame.data(), rect.width)) return;
  const bool blend = iter->blend_method == WEBP_MUX_BLEND;
  for (std::uint32_t y = 0; y < rect.height; ++y) {
    const std::uint32_t* source = frame.data() + std::size_t{y} * rect.width;
    Pixel* target = corner + std::size_t{y} * canvasWidth;
    if (blend) {
      for (std::uint32_t x = 0; x < rect.width; ++x) target[x] = webp::over(source[x], target[x]);
    } else {
      for (std::uint32_t x = 0; x < rect.width; ++x) target[x] = webp::overWhite(source[x]);
    }
  }
  drawn = unite(drawn, rect);
}

std::unique_ptr<WebPAnimation> WebPAnimation::create(ByteSpan bytes) {
  auto state = std::make_unique<State>();
  state->demux = demuxHeader(bytes);
  if (!state->demux || !(WebPDemuxGetI(state->demux.get(), WEBP_FF_FORMAT_FLAGS) & ANIMATION_FLAG)) return nullptr;
  const std::uint32_t width = WebPDemuxGetI(state->demux.get(), WEBP_FF_CANVAS_WIDTH);
  const std::uint32_t height = WebPDemuxGetI(state->demux.get(), WEBP_FF_CANVAS_HEIGHT);
  if (!withinPictureLimits(width, height) || std::uint64_t{width} * height > kMaxCanvasPixels) return nullptr;
  state->frameCount = countWholeFrames(state->demux.get());
  if (state->frameCount == 0) return nullptr;
  state->size = {static_cast<int>(width), static_cast<int>(height)};
  state->canvas.assign(std::size_t{width} * height, webp::kWhite);
  state->draw(1);
  return std::unique_ptr<WebPAnimation>(new WebPAnimation(std::move(state)));
}

WebPAnimation::WebPAnimation(std::unique_ptr<State> state) : state_(std::move(state)) {}
WebPAnimation::~WebPAnimation() = default;

int WebPAnimation::frameCount() const { return state_->frameCount; }
Size WebPAnimation::size() const { return state_->size; }
std::uint64_t WebPAnimation::heldPixels() const { return state_->canvas.size(); }
int WebPAnimation::currentDelayMs() const { return state_->delayMs; }

bool WebPAnimation::drawCanvas(RowSink& sink) const {
  const auto width = static_cast<std::uint32_t>(state_->size.width);
  const auto height = static_cast<std::uint32_t>(state_->size.height);
  if (!sink.begin(width, height)) return false;
  for (std::uint32_t y = 0; y < height; ++y) {
    sink.row(y, std::span<const Pixel>(state_->canvas.data() + std::size_t{y} * width, width));
  }
  return true;
}

int WebPAnimation::advance() {
  State& s = *state_;
  if (s.disposeCurrent) s.fill(s.currentRect);
  int next = s.current + 1;
  if (next > s.frameCount) {
    next = 1;
    s.fill(s.drawn);
    s.drawn = {};
  }
  s.draw(next);
  return s.delayMs;
}

}  // namespace moxilo
