// Diagnostics: one line on standard error, after what was printed before it, the
// program's name first.
#include <cerrno>
#include <cstdarg>
#include <cstring>

#include "app/app_message.h"

namespace {

const char* program = "";

// The text begins with "<program>: " already (a stem written with the name).
bool named(const char* text) {
  size_t len = std::strlen(program);
  return std::strncmp(text, program, len) == 0 && text[len] == ':' && text[len + 1] == ' ';
}

}  // namespace

void app_set_program(const char* name) { program = name != nullptr ? name : ""; }

const char* app_program() { return program; }

void app_print_line(FILE* err, const char* text) {
  if (*program != '\0' && !named(text)) std::fprintf(err, "%s: ", program);
  std::fputs(text, err);
  std::fputc('\n', err);
  std::fflush(err);
}

void app_error(FILE* out, FILE* err, const char* format, ...) {
  std::fflush(out);
  char text[8192];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  app_print_line(err, text);
}

int app_output_written(const char* what) {
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
  int err = errno;
  app_error(stdout, stderr, "cannot write %s: %s", what, std::strerror(err));
  return 1;
}
