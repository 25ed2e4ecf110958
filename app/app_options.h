#pragma once
// The programs' command lines as Linux tools: the options every program takes before
// its own arguments (--help, -h, --version, and "--" to end them) and the options a
// program declares for itself.

// An option of a program's own, declared in a table that a null name ends:
//   {"--get", nullptr, "print the settings in force and exit\n"}
//   {"--set", "KEY=VALUE", "change one setting; may be given again\n"}
// An option with a value takes it from the next word, whatever it looks like
// ("--set Baud=9600"), or from the text after "=" in the same word
// ("--set=Baud=9600"). `help` is its explanation in --help, lines ended by a line
// feed, every line after the first indented to column 19.
struct AppOption {
  const char* name;   // the whole word: "--set"
  const char* value;  // what the value is, as --help names it ("KEY=VALUE"); null: none
  const char* help;
  // Prints the values the option takes, one a line, for shell completion
  // ("--values --set"); null: none to list.
  void (*list_values)() = nullptr;
};

// What a program says about itself. Its --help is the usage, what the program does
// (`about`), the options every program takes and its own, then `details`; each text
// is lines ended by a line feed, and the paragraphs are set apart by blank lines. A
// column of names in the help texts begins at column 2, its explanations at column
// 19, as in the options' paragraph.
struct AppProgram {
  const char* name;     // the command's name: "qvstat"
  const char* version;  // the program's own version, the one its banner shows
  const char* usage;    // the synopsis
  const char* about;    // what the program does, and its arguments
  const char* details;  // where its output goes, the environment, the exit statuses
  const AppOption* options = nullptr;  // its own options, or null: none
};

// Returned by app_options when the program is to run on its arguments.
constexpr int APP_RUN = -1;

// The program's own options found on a command line, in the order given.
constexpr int APP_OPTION_USES_MAX = 64;
struct AppOptionUse {
  const AppOption* option;  // an entry of the program's table
  const char* value;        // its value (a word of argv or the text after "="), or null
};
struct AppOptionUses {
  int count;
  AppOptionUse use[APP_OPTION_USES_MAX];
};

// Takes the options out of the command line, and names the program in its messages
// (app_set_program). Every word that begins with "-" and is
// not "-" alone is an option, up to a word "--", which ends them and is dropped;
// the words after it are arguments whatever they look like. The program's own
// options (with their values) go into *uses in their order, and the scan goes on.
// Otherwise the first option decides: "--values OPTION" (not in the help: it is for
// the shell completions) prints the values the program's own OPTION takes, one a line
// (app_option.list_values), with status 0; "--help" or "-h" prints the help on standard
// output, "--version" one line with the program's and the project's versions; both
// return 0 (1, said on standard error, when standard output cannot be written). Any other option, an own
// option without its value or given a value it does not take, or more than
// APP_OPTION_USES_MAX own options, is refused with the usage on standard error: 1.
// Without a deciding option APP_RUN, and argv[1 .. *argc - 1] holds the arguments in
// their order, argv[*argc] null. With `uses` null the program's own options are
// unknown ones.
int app_options(const AppProgram* program, int* argc, char** argv, AppOptionUses* uses = nullptr);

// Refuses the command line as app_options refuses an unknown option: "name: " and
// the reason, the usage and where to find help, on standard error; returns 1, the
// exit status. For a program that finds a value of its own option wrong.
int app_refuse(const AppProgram* program, const char* why, ...) __attribute__((format(printf, 2, 3)));

// A command line without the arguments the program needs: the usage and where to find
// help on standard error, as a refusal ends; returns 1, the exit status.
int app_usage(const AppProgram* program);

// The project's version, as the build defines it.
const char* app_project_version();
