#pragma once
// Seams for tests only; the program never calls these. They reach into the program's entry:
// a hook between seeding and showing the window.

namespace display::testing {

// Called by WinMain right after seeding, before the window is shown; null in the program.
extern void (*afterSeeding)();

}  // namespace display::testing
