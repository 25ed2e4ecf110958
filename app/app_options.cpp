// --help, --version and "--" before a program's own arguments, and the options a
// program declares for itself.
#include "app/app_options.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "app/app_message.h"

namespace {

bool is_option(const char* word) { return word[0] == '-' && word[1] != '\0'; }

bool is(const char* word, const char* option) { return std::strcmp(word, option) == 0; }

// The options that app_options takes, for every program's help.
const char OPTIONS[] =
    "Options:\n"
    "  -h, --help       show this help and exit\n"
    "  --version        show the program's and the project's version and exit\n"
    "  --               end of the options: every word after it is an argument,\n"
    "                   also one that begins with -\n";

constexpr int HELP_COLUMN = 19;

// "  --set KEY=VALUE  explanation": the explanation at its column, or on a line of its
// own when the name leaves no blank before it.
void print_own_option(const AppOption* option) {
  int width = std::printf("  %s%s%s", option->name, option->value ? " " : "",
                          option->value ? option->value : "");
  if (width > HELP_COLUMN - 2) width = std::printf("\n") - 1;
  std::printf("%*s%s", HELP_COLUMN - width, "", option->help);
}

int print_help(const AppProgram* program) {
  std::printf("%s\n%s\n%s", program->usage, program->about, OPTIONS);
  for (const AppOption* o = program->options; o && o->name; ++o) print_own_option(o);
  std::printf("\n%s", program->details);
  return app_output_written("the help");
}

int print_version(const AppProgram* program) {
  std::printf("%s %s (%s %s)\n", program->name, program->version, QV_PROJECT_NAME,
              QV_PROJECT_VERSION);
  return app_output_written("the version");
}

// "prog: <why the word is refused>", the usage and where to find help, on standard error.
int refuse_with(const AppProgram* program, const char* why, va_list args) {
  std::fflush(stdout);
  std::fprintf(stderr, "%s: ", program->name);
  std::vfprintf(stderr, why, args);
  std::fputc('\n', stderr);
  return app_usage(program);
}

__attribute__((format(printf, 2, 3))) int refuse(const AppProgram* program, const char* why, ...) {
  va_list args;
  va_start(args, why);
  int status = refuse_with(program, why, args);
  va_end(args);
  return status;
}

// The program's own option that `word` names, alone or as "name=value"; *value
// points at the text after "=", or is null.
const AppOption* own_option(const AppProgram* program, const char* word, const char** value) {
  for (const AppOption* o = program->options; o && o->name; ++o) {
    size_t len = std::strlen(o->name);
    if (std::strncmp(word, o->name, len) != 0) continue;
    if (word[len] == '\0' || word[len] == '=') {
      *value = word[len] == '=' ? word + len + 1 : nullptr;
      return o;
    }
  }
  return nullptr;
}

// Records the own option at argv[*i], taking its value from the next word when it
// has none of its own. 0, or the status of a refusal.
int take_own_option(const AppProgram* program, const AppOption* option, const char* value,
                    int* i, int argc, char** argv, AppOptionUses* uses) {
  const char* word = argv[*i];
  if (!option->value && value) return refuse(program, "option '%s' takes no value", option->name);
  if (option->value && !value) {
    if (*i + 1 >= argc) return refuse(program, "option '%s' needs a value", word);
    value = argv[++*i];
  }
  if (uses->count >= APP_OPTION_USES_MAX) {
    return refuse(program, "more than %d options: '%s'", APP_OPTION_USES_MAX, word);
  }
  uses->use[uses->count++] = {option, value};
  return 0;
}

}  // namespace

const char* app_project_version() { return QV_PROJECT_VERSION; }

int app_refuse(const AppProgram* program, const char* why, ...) {
  va_list args;
  va_start(args, why);
  int status = refuse_with(program, why, args);
  va_end(args);
  return status;
}

int app_usage(const AppProgram* program) {
  std::fflush(stdout);
  std::fprintf(stderr, "%sTry '%s --help' for more information.\n", program->usage, program->name);
  std::fflush(stderr);
  return 1;
}

namespace {

// --values OPTION: what the shell completions offer after OPTION.
int print_values(const AppProgram* program, const char* name) {
  for (const AppOption* o = program->options; o && o->name; ++o) {
    if (std::strcmp(o->name, name) != 0) continue;
    if (o->list_values) o->list_values();
    return app_output_written("the values");
  }
  return refuse(program, "--values: '%s' is no option with values", name);
}

}  // namespace

int app_options(const AppProgram* program, int* argc, char** argv, AppOptionUses* uses) {
  app_set_program(program->name);
  int kept = 1;
  bool options_ended = false;
  if (uses) uses->count = 0;
  for (int i = 1; i < *argc; i++) {
    const char* word = argv[i];
    const char* value = nullptr;
    const AppOption* own = uses && is_option(word) ? own_option(program, word, &value) : nullptr;
    if (options_ended || !is_option(word)) {
      argv[kept++] = argv[i];
    } else if (is(word, "--")) {
      options_ended = true;
    } else if (is(word, "--help") || is(word, "-h")) {
      return print_help(program);
    } else if (is(word, "--version")) {
      return print_version(program);
    } else if (is(word, "--values") && i + 1 < *argc) {
      return print_values(program, argv[i + 1]);
    } else if (own) {
      int status = take_own_option(program, own, value, &i, *argc, argv, uses);
      if (status != 0) return status;
    } else {
      return refuse(program, "unknown option '%s'", word);
    }
  }
  if (*argc > 0) {
    argv[kept] = nullptr;
    *argc = kept;
  }
  return APP_RUN;
}
