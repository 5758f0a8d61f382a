#pragma once
// Whether the desktop draws windows with visual styles (Windows XP and later,
// when a theme is on). uxtheme.dll is loaded at run time from the system
// folder; without it there are no visual styles.
namespace moxilo::skinh {

bool visualStylesActive();

}  // namespace moxilo::skinh
