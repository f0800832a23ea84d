#include "platform/exit_deadline.h"

#include <signal.h>
#include <sys/syscall.h>
#include <sys/time.h>
#include <unistd.h>

namespace platform {
namespace {

// No flush, no static destructor: they would wait on the very output that blocks. The system
// call itself rather than _exit, which a sanitizer's runtime wraps with a flush of its own.
void onDeadline(int) {
  syscall(SYS_exit_group, 0);
  __builtin_unreachable();
}

void setTimer(long milliseconds) {
  itimerval timer{};
  timer.it_value.tv_sec = milliseconds / 1000;
  timer.it_value.tv_usec = (milliseconds % 1000) * 1000;
  setitimer(ITIMER_REAL, &timer, nullptr);
}

}  // namespace

void armExitDeadline() {
  struct sigaction action {};
  action.sa_handler = onDeadline;
  sigemptyset(&action.sa_mask);
  sigaction(SIGALRM, &action, nullptr);
  setTimer(exitDeadlineMilliseconds);
}

void cancelExitDeadline() { setTimer(0); }

}  // namespace platform
