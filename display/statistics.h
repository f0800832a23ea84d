#pragma once
// The statistics update: the panel (generation and the three counts) in the lower right
// corner, on the window and on the back buffer; one console line; a show request; one log
// line; then `generation` + 1. Run by the simulation thread once per generation and by every
// repaint; the caller holds platform::displayLock().
#include <cstdint>

inline constexpr int32_t panelWidth = 180;
inline constexpr int32_t panelHeight = 90;
inline constexpr int32_t panelRightOffset = 180;   // panel's left edge from the client's right
inline constexpr int32_t panelBottomOffset = 70;   // panel's top edge from the client's bottom

void showStatistics();
