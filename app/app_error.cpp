// Diagnostics: one line on standard error, after what was printed before it.
#include <cstdarg>

#include "app/app_message.h"

void app_error(FILE* out, FILE* err, const char* format, ...) {
  std::fflush(out);
  va_list args;
  va_start(args, format);
  std::vfprintf(err, format, args);
  va_end(args);
  std::fputc('\n', err);
  std::fflush(err);
}
