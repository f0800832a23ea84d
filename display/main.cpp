// Terrivale: a console program with a window of its own. The command line is ignored.
#include "display/window.h"

int main() {
  char noArguments[] = "";
  return WinMain(nullptr, nullptr, noArguments, SW_SHOWDEFAULT);
}
