/*
 * Scales an animation's current canvas into a box by having the animation draw itself into a
 * scaler chosen by the scale mode.
 */
#include "picture/animation.h"

#include "picture/area_scaler.h"
#include "picture/sample_scaler.h"

namespace moxilo {
namespace {

template <typename Scaler>
StillImage scaleWith(const Animation& animation, Size box) {
  Scaler scaler(box);
  // A refused size gives an empty image rather than whatever the scaler would hold.
  if (!animation.drawCanvas(scaler)) return {};
  return scaler.take();
}

}  // namespace

StillImage scaledCanvas(const Animation& animation, Size box, ScaleMode mode) {
  return mode == ScaleMode::AreaAverage ? scaleWith<AreaScaler>(animation, box)
                                        : scaleWith<SampleScaler>(animation, box);
}

}  // namespace moxilo
