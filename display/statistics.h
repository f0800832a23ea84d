#pragma once
// The statistics update: the panel (generation and the three counts) in the lower right
// corner, on the window and on the back buffer; one console line; a show request; one log
// line; then `generation` + 1. Run by the simulation thread once per generation and by every
// repaint; the caller holds platform::displayLock().
//
// The update makes its two lines and queues them; writeStatisticsLines writes them out,
// console line then log line, update after update in the order of the updates. In the program
// the simulation thread alone writes them, without the display lock, at its start and after
// each phase, repaints' lines included, so that a console which takes no more output (Ctrl-S,
// a pipe nobody reads) holds up only that thread: the window goes on being presented and
// repainted, and a close request or a signal is still seen.
#include <cstdint>

inline constexpr int32_t panelWidth = 180;
inline constexpr int32_t panelHeight = 90;
inline constexpr int32_t panelRightOffset = 180;  // panel's left edge from the client's right
inline constexpr int32_t panelBottomOffset = 70;  // panel's top edge from the client's bottom

void showStatistics();

// Writes every queued line, console line then log line per update, until none is left; may
// block for as long as the console does. Any thread, holding no display lock (the natural end
// of the run excepted, when nothing is to be presented any more).
void writeStatisticsLines();
// True while some update's lines wait to be written. Any thread.
bool statisticsLinesQueued();
