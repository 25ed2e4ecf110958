// Diagnostics: one line on standard error, after what was printed before it.
#include <cstdarg>

#include "dos/dosargs.h"

void dos_error(FILE* out, FILE* err, const char* format, ...) {
  std::fflush(out);
  va_list args;
  va_start(args, format);
  std::vfprintf(err, format, args);
  va_end(args);
  std::fputc('\n', err);
  std::fflush(err);
}
