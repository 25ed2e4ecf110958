#include "install/cfg_console.h"

#include <cstdio>

void cfg_console_status(const char* text) {
  std::fputs(text, stdout);
  std::fflush(stdout);
}

void cfg_console_message(const char* text) {
  std::fputs(text, stdout);
  std::fflush(stdout);
}
