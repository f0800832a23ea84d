#include "platform/random.h"

#include "platform/random_testing.h"

#include <cassert>
#include <deque>

namespace platform {

namespace detail {
uint32_t randState = 1;  // as the C runtime starts before any srand
uint64_t randDraws = 0;
bool randScripted = false;
}  // namespace detail

void srand(uint32_t seed) { detail::randState = seed; }

namespace {
std::deque<int>* script = nullptr;
}

int detail::scriptedDraw() {
  if (script == nullptr || script->empty()) {
    // The script ran out: carry on with the generator itself.
    randState = nextState(randState);
    return drawOf(randState);
  }
  int value = script->front();
  script->pop_front();
  return value;
}

testing::ScriptedDraws::ScriptedDraws(std::initializer_list<int> draws) : queue_(draws) {
#ifndef NDEBUG
  for (int d : queue_) assert(d >= 0 && d <= randMax);
#endif
  previous_ = script;
  previousFlag_ = detail::randScripted;
  script = &queue_;
  detail::randScripted = true;
}

testing::ScriptedDraws::~ScriptedDraws() {
  script = previous_;
  detail::randScripted = previousFlag_;
}

void testing::ScriptedDraws::append(int draw) {
  assert(draw >= 0 && draw <= randMax);
  queue_.push_back(draw);
}

size_t testing::ScriptedDraws::remaining() const { return queue_.size(); }

}  // namespace platform
