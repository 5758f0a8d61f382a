/*
 * Routes recognised picture bytes to a result. Icons and cursors become an IconImage, animated GIF
 * and WebP become an Animation, and any other still is decoded through a scaler sized to the box
 * and then turned upright. decodeStill is the per-kind switch that decodeScaled calls, and
 * toString gives a status as text.
 */
#include <memory>

#include "picture/area_scaler.h"
#include "picture/bmp_decoder.h"
#include "picture/decode_still.h"
#include "picture/decoded_picture.h"
#include "picture/gif/gif_animation.h"
#include "picture/gif/gif_decoder.h"
#include "picture/icon_directory.h"
#include "picture/jpeg/jpeg_decoder.h"
#include "picture/orientation.h"
#include "picture/pcx_decoder.h"
#include "picture/png/png_decoder.h"
#include "picture/recognise.h"
#include "picture/sample_scaler.h"
#include "picture/webp/webp_animation.h"
#include "picture/webp/webp_decoder.h"

namespace moxilo {
namespace {

// A picture stored turned is decoded and scaled as stored, to the box turned
// the same way (so a JPEG picks its scale for that box), and only the small
// result is turned upright.
template <typename Scaler>
DecodedPicture decodeScaled(ByteSpan bytes, PictureKind kind, Size box) {
  // The orientation is needed before decoding, because the scaler and the decoder both work in the
  // stored orientation.
  const Orientation orientation = pictureOrientation(bytes, kind);
  const Size stored = storedSize(box, orientation);
  Scaler scaler(stored);
  // Any status other than Ok gives an empty result (monostate), even if the scaler has already
  // received rows.
  if (decodeStill(bytes, kind, scaler, stored) != DecodeStatus::Ok) return {};
  return turnUpright(scaler.take(), orientation);
}

}  // namespace

std::string_view toString(DecodeStatus status) {
  switch (status) {
    case DecodeStatus::Ok: return "ok";
    case DecodeStatus::Truncated: return "truncated";
    case DecodeStatus::Unsupported: return "unsupported";
    case DecodeStatus::OverLimit: return "over limit";
    case DecodeStatus::Corrupt: return "corrupt";
  }
  // Reached only for a value outside the listed cases.
  return "?";
}

// Only JPEG and WebP receive the box. The other kinds hand over full-size rows and leave scaling
// to the sink. Ico, Cur and an animated GIF give Unsupported here because decodePicture handles
// them separately.
DecodeStatus decodeStill(ByteSpan bytes, PictureKind kind, RowSink& sink, Size box) {
  switch (kind) {
    case PictureKind::Bmp: return decodeBmp(bytes, sink);
    case PictureKind::Jpeg: return decodeJpeg(bytes, sink, box);
    case PictureKind::Pcx8:
    case PictureKind::Pcx1: return decodePcx(bytes, sink);
    case PictureKind::Png: return decodePng(bytes, sink);
    case PictureKind::Gif: return isGifStill(bytes) ? decodeGifStill(bytes, sink) : DecodeStatus::Unsupported;
    case PictureKind::WebP: return decodeWebP(bytes, sink, box);
    case PictureKind::Ico:
    case PictureKind::Cur: return DecodeStatus::Unsupported;
  }
  return DecodeStatus::Unsupported;
}

DecodedPicture decodePicture(ByteSpan bytes, Size box, ScaleMode mode) {
  const std::optional<PictureKind> kind = recognisePicture(bytes);
  if (!kind) return {};
  // Icons and animations must be handled before decodeScaled, since decodeStill would refuse them.
  if (*kind == PictureKind::Ico || *kind == PictureKind::Cur) {
    IconImage icon;
    if (readIconImage(bytes, icon) != DecodeStatus::Ok) return {};
    return icon;
  }
  if (*kind == PictureKind::Gif && !isGifStill(bytes)) {
    std::unique_ptr<Animation> animation = GifAnimation::create(bytes);
    if (!animation) return {};
    return animation;
  }
  if (*kind == PictureKind::WebP && !isWebPStill(bytes)) {
    std::unique_ptr<Animation> animation = WebPAnimation::create(bytes);
    if (!animation) return {};
    return animation;
  }
  if (mode == ScaleMode::AreaAverage) return decodeScaled<AreaScaler>(bytes, *kind, box);
  // Any mode other than AreaAverage samples.
  return decodeScaled<SampleScaler>(bytes, *kind, box);
}

}  // namespace moxilo
