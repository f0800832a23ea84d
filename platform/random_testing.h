#pragma once
// Seams for tests only; the program never uses them. While a ScriptedDraws lives,
// platform::rand() returns its numbers in order; once they are used up the generator carries
// on from its own state. drawCount() counts scripted draws too, so a test can tell how many
// numbers an operation took.
#include <cstddef>
#include <deque>
#include <initializer_list>

namespace platform::testing {

class ScriptedDraws {
public:
  explicit ScriptedDraws(std::initializer_list<int> draws = {});
  ~ScriptedDraws();
  ScriptedDraws(const ScriptedDraws&) = delete;
  ScriptedDraws& operator=(const ScriptedDraws&) = delete;

  void append(int draw);
  size_t remaining() const;

private:
  std::deque<int> queue_;
  std::deque<int>* previous_ = nullptr;
  bool previousFlag_ = false;
};

}  // namespace platform::testing
