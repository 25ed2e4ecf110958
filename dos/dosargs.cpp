// --help, --version and "--" before a program's own arguments.
#include <cstring>

#include "dos/dosargs.h"

namespace {

// An empty word stops at the first test and, like "-" alone, stays an argument.
bool is_option(const char* word) { return word[0] == '-' && word[1] != '\0'; }

bool is(const char* word, const char* option) { return std::strcmp(word, option) == 0; }

// The flush makes a full disk show in the exit status; ferror also catches a write that failed
// earlier, which a later flush may not report.
int written_out() { return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1; }

// The options that dos_options takes, for every program's help.
const char OPTIONS[] =
    "Options:\n"
    "  -h, --help       show this help and exit\n"
    "  --version        show the program's and the project's version and exit\n"
    "  --               end of the options: every word after it is an argument,\n"
    "                   also one that begins with -\n";

int print_help(const DosProgram* program) {
  std::printf("%s\n%s\n%s\n%s", program->usage, program->about, OPTIONS, program->details);
  return written_out();
}

int print_version(const DosProgram* program) {
  std::printf("%s %s (%s %s)\n", program->name, program->version, QV_PROJECT_NAME,
              QV_PROJECT_VERSION);
  return written_out();
}

int refuse(const DosProgram* program, const char* word) {
  std::fflush(stdout);
  std::fprintf(stderr, "%s: unknown option '%s'\n%sTry '%s --help' for more information.\n",
               program->name, word, program->usage, program->name);
  return 1;
}

}  // namespace

const char* dos_project_version() { return QV_PROJECT_VERSION; }

// Arguments move down in place: kept never passes i, so no unread word is overwritten. With "prog
// a -- -b", "a" stays at 1, "-b" moves from 3 to 2 and *argc becomes 3. Until "--" is dropped kept
// equals i, so a return for an option leaves argv and *argc as they were.
int dos_options(const DosProgram* program, int* argc, char** argv) {
  int kept = 1;
  bool options_ended = false;
  for (int i = 1; i < *argc; i++) {
    const char* word = argv[i];
    if (options_ended || !is_option(word)) {
      argv[kept++] = argv[i];
    } else if (is(word, "--")) {
      options_ended = true;
    } else if (is(word, "--help") || is(word, "-h")) {
      return print_help(program);
    } else if (is(word, "--version")) {
      return print_version(program);
    } else {
      return refuse(program, word);
    }
  }
  // With *argc 0 there may be no argv[1] to write; otherwise kept is at most *argc, the slot of
  // the closing null.
  if (*argc > 0) {
    argv[kept] = nullptr;
    *argc = kept;
  }
  return DOS_RUN;
}
