#pragma once
// Which walks the rules of a generation take. The plain walks follow the lists one link at a
// time, every eater over the whole prey list, as the rules read; the fast paths reach the same
// outcome (every prey, every list order, every draw and every cell) through indexes. The
// plain walks stay as the reference that the equivalence tests and the benchmark compare with.
//
// Set it between generations only, on the thread that runs them.
enum class WalkMode { fast, plain };

extern WalkMode walkMode;  // fast unless a tool asks for the plain walks
