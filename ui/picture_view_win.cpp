#include "ui/picture_view_win.h"

#include <utility>
#include <variant>

#include "base/scoped_gdi_win.h"
#include "picture/animation.h"
#include "picture/decoded_picture.h"
#include "ui/animation_player_win.h"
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

}  // namespace

struct PictureView::State {
  HWND box;
  std::shared_ptr<const StillImage> still;
  std::unique_ptr<ScopedIcon> icon;
  std::unique_ptr<AnimationPlayer> animation;

  void clear() {
    animation.reset();  // stops and joins the thread first
    icon.reset();
    still.reset();
  }

  // The still picture, or the animation's frame on show; null for none.
  std::shared_ptr<const StillImage> image() const { return animation ? animation->currentFrame() : still; }
};

PictureView::PictureView(HWND box) : state_(std::make_unique<State>()) { state_->box = box; }

PictureView::~PictureView() { state_->clear(); }

void PictureView::show(ByteSpan bytes) {
  State& s = *state_;
  s.clear();
  if (bytes.empty()) return;
  const Size box = clientSize(s.box);
  const ScaleMode mode = displayScaleMode(s.box);
  DecodedPicture picture = decodePicture(bytes, box, mode);
  if (auto* still = std::get_if<StillImage>(&picture)) {
    s.still = std::make_shared<const StillImage>(std::move(*still));
  } else if (const auto* icon = std::get_if<IconImage>(&picture)) {
    if (HICON handle = createIcon(*icon)) s.icon = std::make_unique<ScopedIcon>(handle);
  } else if (auto* animation = std::get_if<std::unique_ptr<Animation>>(&picture)) {
    s.animation = std::make_unique<AnimationPlayer>(s.box, std::move(*animation), box, mode);
  }
}

void PictureView::paint(HDC dc) const {
  const State& s = *state_;
  const Size size = clientSize(s.box);
  if (s.icon) {
    DrawIconEx(dc, 0, 0, s.icon->get(), size.width, size.height, 0, nullptr, DI_NORMAL);
  } else if (const std::shared_ptr<const StillImage> image = s.image()) {
    drawImage(dc, *image, size);
  }
}

}  // namespace moxilo
