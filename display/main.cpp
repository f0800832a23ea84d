// Terrivale: a console program with a window of its own. The command line is ignored.
#include "display/process_start.h"
#include "display/window.h"

// Ahead of every static object: the log's set-up already opens a file.
__attribute__((constructor(101))) static void beforeStaticObjects() { prepareProcess(); }

int main() {
  char noArguments[] = "";
  return WinMain(nullptr, nullptr, noArguments, SW_SHOWDEFAULT);
}
