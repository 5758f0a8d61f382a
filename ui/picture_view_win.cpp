#include "ui/picture_view_win.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>
#include <variant>

#include "base/scoped_gdi_win.h"
#include "picture/animation.h"
#include "picture/decoded_picture.h"
#include "picture/zoom/working_copy.h"
#include "ui/animation_player_win.h"
#include "ui/detail_renderer_win.h"
#include "ui/draw_image_win.h"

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

// A still picture: stretched as it opened, and what zooming it needs.
struct ShownStill {
  std::shared_ptr<const StillImage> stretched;
  WorkingCopy copy;
  std::shared_ptr<const StillImage> quickView;  // of the zoomed rectangle, from the working copy
  std::unique_ptr<DetailRenderer> renderer;     // null when the working copy is the whole picture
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
  ZoomView zoom;
  std::optional<PictureRect> zoomed;  // the rectangle zoomed now; none: stretched
  std::uint64_t gesture = 0;          // raised with every new rectangle

  void clear() {
    shown = std::monostate{};
    zoom = ZoomView();
    zoomed.reset();
  }

  // The zoomed still at full detail when its decode is done, else the quick
  // view; the still picture stretched; or the animation's frame on show. Null
  // for none (and for an icon, which the system draws).
  std::shared_ptr<const StillImage> image() const {
    if (const auto* animation = std::get_if<ShownAnimation>(&shown)) return animation->player->currentFrame();
    const auto* still = std::get_if<ShownStill>(&shown);
    if (still == nullptr) return nullptr;
    if (!zoomed) return still->stretched;
    if (still->renderer) {
      if (std::shared_ptr<const StillImage> full = still->renderer->viewFor(gesture)) return full;
    }
    return still->quickView;
  }

  // Shows the rectangle the zoom view names now, when it differs from the one shown.
  void showZoomedRect() {
    std::optional<PictureRect> wanted;
    if (zoom.zoomed()) wanted = zoom.visible();
    if (wanted.has_value() == zoomed.has_value() && (!wanted || sameRect(*wanted, *zoomed))) return;
    zoomed = wanted;
    ++gesture;
    if (auto* animation = std::get_if<ShownAnimation>(&shown)) {
      animation->player->showPart(zoomed);
    } else if (auto* still = std::get_if<ShownStill>(&shown)) {
      zoomStill(*still);
    }
    InvalidateRect(box, nullptr, FALSE);
  }

  void zoomStill(ShownStill& still) const {
    if (!zoomed) {
      if (still.renderer) still.renderer->cancel();
      still.quickView.reset();
      return;
    }
    if (!still.copy.image.pixels.empty()) {
      still.quickView = std::make_shared<const StillImage>(viewFromWorkingCopy(still.copy, *zoomed, clientSize(box)));
    }
    if (still.renderer) still.renderer->request(*zoomed, gesture);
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
    s.zoom = ZoomView(copy.picture, box);
    ShownStill shown{std::make_shared<const StillImage>(std::move(*still)), std::move(copy), nullptr, nullptr};
    // A working copy that is the whole picture already gives every view in full.
    if (!shown.copy.whole()) {
      shown.renderer = std::make_unique<DetailRenderer>(s.box, std::move(bytes), shown.copy.source, box);
    }
    s.shown = std::move(shown);
  } else if (const auto* icon = std::get_if<IconImage>(&picture)) {
    // The system copies the icon's image: nothing points into the bytes after.
    if (HICON handle = createIcon(*icon)) {
      s.zoom = ZoomView(Size{icon->width, icon->height}, box);
      s.shown = ShownIcon{ScopedIcon(handle)};
    }
  } else if (auto* animation = std::get_if<std::unique_ptr<Animation>>(&picture)) {
    s.zoom = ZoomView((*animation)->size(), box);
    s.shown = ShownAnimation{std::make_unique<AnimationPlayer>(s.box, std::move(bytes), std::move(*animation), box, mode)};
  }
}

bool PictureView::zoomable() const { return !std::holds_alternative<std::monostate>(state_->shown); }

template <typename Gesture>
void PictureView::change(Gesture gesture) {
  if (!zoomable()) return;
  gesture(state_->zoom);
  state_->showZoomedRect();
}

void PictureView::wheel(double delta, PointF cursor) {
  change([&](ZoomView& zoom) { zoom.wheel(delta, cursor); });
}

void PictureView::pan(double dx, double dy) {
  change([&](ZoomView& zoom) { zoom.pan(dx, dy); });
}

void PictureView::key(ZoomKey key, bool shift) {
  change([&](ZoomView& zoom) { zoom.key(key, shift); });
}

void PictureView::reset() {
  change([](ZoomView& zoom) { zoom.reset(); });
}

void PictureView::paint(HDC dc) const {
  const State& s = *state_;
  const Size size = clientSize(s.box);
  if (const auto* icon = std::get_if<ShownIcon>(&s.shown)) {
    // The system scales an icon as it draws it: the whole icon is drawn at
    // the view's scale, placed so that the visible part fills the box.
    const Size picture = s.zoom.picture();
    const PictureRect v = s.zoom.visible();
    const double scaleX = size.width / v.width, scaleY = size.height / v.height;
    DrawIconEx(dc, static_cast<int>(std::lround(-v.left * scaleX)), static_cast<int>(std::lround(-v.top * scaleY)),
               icon->icon.get(), static_cast<int>(std::lround(picture.width * scaleX)),
               static_cast<int>(std::lround(picture.height * scaleY)), 0, nullptr, DI_NORMAL);
  } else if (const std::shared_ptr<const StillImage> image = s.image()) {
    drawImage(dc, *image, size);
  }
}

}  // namespace moxilo
