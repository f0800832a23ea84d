#pragma once
// The generation number. Only the statistics update advances it, on whichever thread runs the
// update; the generation loop and fertilise read it. Atomic because a repaint on the
// interface thread may advance it while fertilise runs on the simulation thread.
#include <atomic>
#include <cstdint>

extern std::atomic<int32_t> generation;
