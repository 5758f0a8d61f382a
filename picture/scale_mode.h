#pragma once
// How a still picture is brought to the box. Platform-free.

namespace moxilo {

// How a picture is brought to the box's size: area averaging (halftone) on
// displays of more than 16 bits per pixel, row and column sampling
// (colour-on-colour) otherwise.
enum class ScaleMode { AreaAverage, Sample };

}  // namespace moxilo
