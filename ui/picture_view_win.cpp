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

// A still picture: stretched as it opened, and what framing it needs.
struct ShownStill {
  std::shared_ptr<const StillImage> stretched;
  WorkingCopy copy;
  std::shared_ptr<const StillImage> quickView;  // of the framed rectangle, from the working copy
  std::unique_ptr<FrameRenderer> renderer;      // null when the working copy is the whole picture
};

struct ShownIcon {
  ScopedIcon icon;
};

struct ShownAnimation {
  std::unique_ptr<AnimationPlayer> player;
};

struct PictureView::State {
  HWND box;
  // Replacing it ends what the old picture ran: an animation's thread, a
  // full-detail decode (cancelled first), each waited for.
  std::variant<std::monostate, ShownStill, ShownIcon, ShownAnimation> shown;
  FrameView frame;
  std::optional<PictureRect> framed;  // the rectangle framed now; none: stretched
  std::uint64_t gesture = 0;          // raised with every new rectangle

  void clear() {
    shown = std::monostate{};
    frame = FrameView();
    framed.reset();
  }

  // The framed still at full detail when its decode is done, else the quick
  // view; the still picture stretched; or the animation's frame on show. Null
  // for none (and for an icon, which the system draws).
  std::shared_ptr<const StillImage> image() const {
    if (const auto* animation = std::get_if<ShownAnimation>(&shown)) return animation->player->currentFrame();
    const auto* still = std::get_if<ShownStill>(&shown);
    if (still == nullptr) return nullptr;
    if (!framed) return still->stretched;
    if (still->renderer) {
      if (std::shared_ptr<const StillImage> full = still->renderer->viewFor(gesture)) return full;
    }
    return still->quickView;
  }

  // Shows the rectangle the frame view names now, when it differs from the one shown.
  void showFrame() {
    std::optional<PictureRect> wanted;
    if (frame.framed()) wanted = frame.visible();
    if (wanted.has_value() == framed.has_value() && (!wanted || sameRect(*wanted, *framed))) return;
    framed = wanted;
    ++gesture;
    if (auto* animation = std::get_if<ShownAnimation>(&shown)) {
      animation->player->frame(framed);
    } else if (auto* still = std::get_if<ShownStill>(&shown)) {
      reframeStill(*still);
    }
    InvalidateRect(box, nullptr, FALSE);
  }

  void reframeStill(ShownStill& still) const {
    if (!framed) {
      if (still.renderer) still.renderer->cancel();
      still.quickView.reset();
      return;
    }
    if (!still.copy.image.pixels.empty()) {
      still.quickView = std::make_shared<const StillImage>(viewFromWorkingCopy(still.copy, *framed, clientSize(box)));
    }
    if (still.renderer) still.renderer->request(*framed, gesture);
  }
};

PictureView::PictureView(HWND box) : state_(std::make_unique<State>()) { state_->box = box; }

PictureView::~PictureView() { state_->clear(); }

void PictureView::show(SharedBytes bytes) {
  State& s = *state_;
  s.clear();
  if (!bytes || bytes->empty()) return;
  const Size box = clientSize(s.box);
  const ScaleMode mode = displayScaleMode(s.box);
  WorkingCopy copy;
  DecodedPicture picture = decodePicture(*bytes, box, mode, &copy);
  if (auto* still = std::get_if<StillImage>(&picture)) {
    s.frame = FrameView(copy.picture, box);
    ShownStill shown{std::make_shared<const StillImage>(std::move(*still)), std::move(copy), nullptr, nullptr};
    // A working copy that is the whole picture already gives every view in full.
    if (!shown.copy.whole()) {
      shown.renderer = std::make_unique<FrameRenderer>(s.box, std::move(bytes), shown.copy.source, box);
    }
    s.shown = std::move(shown);
  } else if (const auto* icon = std::get_if<IconImage>(&picture)) {
    // The system copies the icon's image: nothing points into the bytes after.
    if (HICON handle = createIcon(*icon)) {
      s.frame = FrameView(Size{icon->width, icon->height}, box);
      s.shown = ShownIcon{ScopedIcon(handle)};
    }
  } else if (auto* animation = std::get_if<std::unique_ptr<Animation>>(&picture)) {
    s.frame = FrameView((*animation)->size(), box);
    s.shown = ShownAnimation{std::make_unique<AnimationPlayer>(s.box, std::move(bytes), std::move(*animation), box, mode)};
  }
}

bool PictureView::framable() const { return !std::holds_alternative<std::monostate>(state_->shown); }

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
  if (const auto* icon = std::get_if<ShownIcon>(&s.shown)) {
    // The system scales an icon as it draws it: the whole icon is drawn at
    // the view's scale, placed so that the visible part fills the box.
    const Size picture = s.frame.picture();
    const PictureRect v = s.frame.visible();
    const double scaleX = size.width / v.width, scaleY = size.height / v.height;
    DrawIconEx(dc, static_cast<int>(std::lround(-v.left * scaleX)), static_cast<int>(std::lround(-v.top * scaleY)),
               icon->icon.get(), static_cast<int>(std::lround(picture.width * scaleX)),
               static_cast<int>(std::lround(picture.height * scaleY)), 0, nullptr, DI_NORMAL);
  } else if (const std::shared_ptr<const StillImage> image = s.image()) {
    drawImage(dc, *image, size);
  }
}

}  // namespace moxilo
