// qvstat usage_file [/nnn]: prints the usage report of the terminal's log.
#include <cstdio>

#include "usagestat/usage.h"

int main(int argc, char** argv) {
  int status = usage_main(argc, argv);
  if (fflush(stdout) != 0) return 1;
  return status;
}
