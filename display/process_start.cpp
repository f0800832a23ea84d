#include "display/process_start.h"

#include "platform/message_queue.h"

#include <fcntl.h>
#include <signal.h>

#include <cerrno>

namespace {

// Opened in ascending order, each open takes the lowest free number: the closed one.
void openClosedStandardStreams() {
  for (int descriptor = 0; descriptor <= 2; ++descriptor) {
    if (fcntl(descriptor, F_GETFD) != -1 || errno != EBADF) continue;
    open("/dev/null", descriptor == 0 ? O_RDONLY : O_WRONLY);
  }
}

}  // namespace

void prepareProcess() {
  openClosedStandardStreams();
  signal(SIGXFSZ, SIG_IGN);
  platform::messages::catchTerminationSignals();
}
