#include "ui/picture_view_win.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>
#include <variant>

#include "base/scoped_gdi_win.h"
#include "picture/animation.h"
#include "picture/decoded_picture.h"
#include "picture/framing/working_copy.h"
#include "ui/animation_player_win.h"
#include "ui/draw_image_win.h"
#include "ui/frame_renderer_win.h"

namespace moxilo {
namespace {

// The version of the icon resource format that CreateIconFromResourceEx reads.
constexpr DWORD kIconFormatVersion = 0x00030000;

HICON createIcon(const IconImage& image) {
  auto* resource = const_cast<BYTE*>(image.resource.data());
  const auto size = static_cast<DWORD>(image.resource.size());
  HICON icon = CreateIconFromResourceEx(resource, size, TRUE, kIconFormatVersion, image.width,
                                        image.height, 0);
  if (icon == nullptr && image.bitCount != 16) {
    icon = CreateIconFromResourceEx(resource, size, TRUE, kIconFormatVersion, 0, 0, LR_DEFAULTSIZE);
  }
  return icon;
}

// Halftone (area averaging) only pays off where the display shows more than
// 16 bits per pixel; below that the plain colour-on-colour sampling is used.
ScaleMode displayScaleMode(HWND window) {
  ScopedWindowDC dc(window);
  if (!dc) return ScaleMode::Sample;
  const int bits = GetDeviceCaps(dc.get(), BITSPIXEL) * GetDeviceCaps(dc.get(), PLANES);
  return bits > 16 ? ScaleMode::AreaAverage : ScaleMode::Sample;
}

bool sameRect(const PictureRect& a, const PictureRect& b) {
  return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height;
}

}  // namespace

struct PictureView::State {
  HWND box;
  std::shared_ptr<const StillImage> still;
  std::unique_ptr<ScopedIcon> icon;
  std::unique_ptr<AnimationPlayer> animation;

  FrameView frame;
  std::optional<PictureRect> shown;  // the rectangle framed now; none: stretched
  WorkingCopy copy;
  std::shared_ptr<const StillImage> quickView;  // of `shown`, from the working copy
  std::uint64_t gesture = 0;                    // raised with every new rectangle
  std::unique_ptr<FrameRenderer> renderer;      // a still picture's full-detail views

  void clear() {
    animation.reset();  // stops and joins the thread first
    renderer.reset();   // cancels and joins its thread
    icon.reset();
    still.reset();
    frame = FrameView();
    shown.reset();
    copy = WorkingCopy();
    quickView.reset();
  }

  // The framed still at full detail when its decode is done, else the quick
  // view; the still picture stretched; or the animation's frame on show. Null
  // for none.
  std::shared_ptr<const StillImage> image() const {
    if (animation) return animation->currentFrame();
    if (!shown) return still;
    if (renderer) {
      if (std::shared_ptr<const StillImage> full = renderer->viewFor(gesture)) return full;
    }
    return quickView;
  }

  // Shows the rectangle the frame view names now, when it differs from the one shown.
  void showFrame() {
    std::optional<PictureRect> wanted;
    if (frame.framed()) wanted = frame.visible();
    if (wanted.has_value() == shown.has_value() && (!wanted || sameRect(*wanted, *shown))) return;
    shown = wanted;
    ++gesture;
    const Size size = clientSize(box);
    if (animation) {
      animation->frame(shown);
    } else if (!shown) {
      if (renderer) renderer->cancel();
      quickView.reset();
    } else {
      if (!copy.image.pixels.empty()) {
        quickView = std::make_shared<const StillImage>(viewFromWorkingCopy(copy, *shown, size));
      }
      if (renderer) renderer->request(*shown, gesture);
    }
    InvalidateRect(box, nullptr, FALSE);
  }
};

PictureView::PictureView(HWND box) : state_(std::make_unique<State>()) { state_->box = box; }

PictureView::~PictureView() { state_->clear(); }

void PictureView::show(ByteSpan bytes) {
  State& s = *state_;
  s.clear();
  if (bytes.empty()) return;
  const Size box = clientSize(s.box);
  const ScaleMode mode = displayScaleMode(s.box);
  DecodedPicture picture = decodePicture(bytes, box, mode, &s.copy);
  if (auto* still = std::get_if<StillImage>(&picture)) {
    s.still = std::make_shared<const StillImage>(std::move(*still));
    s.frame = FrameView(s.copy.picture, box);
    // A working copy that is the whole picture already gives every view in full.
    if (!s.copy.whole()) s.renderer = std::make_unique<FrameRenderer>(s.box, bytes, box, s.copy.kept);
  } else if (const auto* icon = std::get_if<IconImage>(&picture)) {
    if (HICON handle = createIcon(*icon)) {
      s.icon = std::make_unique<ScopedIcon>(handle);
      s.frame = FrameView(Size{icon->width, icon->height}, box);
    }
  } else if (auto* animation = std::get_if<std::unique_ptr<Animation>>(&picture)) {
    s.frame = FrameView((*animation)->size(), box);
    s.animation = std::make_unique<AnimationPlayer>(s.box, std::move(*animation), box, mode);
  }
}

bool PictureView::framable() const { return state_->still || state_->animation || state_->icon; }

template <typename Gesture>
void PictureView::change(Gesture gesture) {
  if (!framable()) return;
  gesture(state_->frame);
  state_->showFrame();
}

void PictureView::wheel(double delta, PointF cursor) {
  change([&](FrameView& frame) { frame.wheel(delta, cursor); });
}

void PictureView::pan(double dx, double dy) {
  change([&](FrameView& frame) { frame.pan(dx, dy); });
}

void PictureView::key(FrameKey key, bool shift) {
  change([&](FrameView& frame) { frame.key(key, shift); });
}

void PictureView::reset() {
  change([](FrameView& frame) { frame.reset(); });
}

void PictureView::paint(HDC dc) const {
  const State& s = *state_;
  const Size size = clientSize(s.box);
  if (s.icon) {
    // The system scales an icon as it draws it: the whole icon is drawn at
    // the view's scale, placed so that the visible part fills the box.
    const Size icon = s.frame.picture();
    const PictureRect v = s.frame.visible();
    const double scaleX = size.width / v.width, scaleY = size.height / v.height;
    DrawIconEx(dc, static_cast<int>(std::lround(-v.left * scaleX)), static_cast<int>(std::lround(-v.top * scaleY)),
               s.icon->get(), static_cast<int>(std::lround(icon.width * scaleX)),
               static_cast<int>(std::lround(icon.height * scaleY)), 0, nullptr, DI_NORMAL);
  } else if (const std::shared_ptr<const StillImage> image = s.image()) {
    drawImage(dc, *image, size);
  }
}

}  // namespace moxilo
