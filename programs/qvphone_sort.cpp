// qvphone: sorts a phone directory by one of five keys and saves it with its memos.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app/app_message.h"
#include "dos/doscon.h"
#include "phonedir/fonfile.h"
#include "phonedir/fonsavepair.h"
#include "phonedir/fonsort.h"
#include "programs/qvphone.h"

namespace {

constexpr int QUIT = 'Q';
constexpr int END_OF_INPUT = -1;

int upper(int c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }

// Reads keys until one, upper-cased, is among answers, and echoes it. Other keys are ignored without a word.
// END_OF_INPUT when the input ends first.
int ask(const char* answers) {
  std::fflush(stdout);
  for (;;) {
    int c = dos_getch();
    if (c == DOS_KEY_EOF) return END_OF_INPUT;
    c = upper(c);
    if (c != 0 && std::strchr(answers, c)) {
      std::printf("%c\n", c);
      return c;
    }
  }
}

int ask_key() {
  std::printf("Sort by (1) Name\n");
  std::printf("        (2) Phone number\n");
  std::printf("        (3) Baud rate\n");
  std::printf("        (4) Total connection\n");
  std::printf("        (5) Last call date\n");
  std::printf("or      (Q) Quit\n");
  std::printf("\nWhich one ? ");
  return ask("12345Q");
}

int ask_direction() {
  std::printf("\nIn (A) Ascending order\n");
  std::printf("   (D) Descending order\n");
  std::printf("or (Q) Quit\n");
  std::printf("\nWhich one ? ");
  return ask("ADQ");
}

int ask_save() {
  std::printf("\n\n(S) Save phone directory\n");
  std::printf("(Q) Quit\n");
  std::printf("\nWhich one ? ");
  return ask("SQ");
}

// The questions, the sort and the save. Returns the exit status.
int run(const char* path) {
  int key = ask_key();
  if (key == END_OF_INPUT) return QVPHONE_EXIT_END_OF_INPUT;
  if (key == QUIT) return QVPHONE_EXIT_OK;
  int direction = ask_direction();
  if (direction == END_OF_INPUT) return QVPHONE_EXIT_END_OF_INPUT;
  if (direction == QUIT) return QVPHONE_EXIT_OK;
  std::printf("\nSorting ... ");
  static char old_directory[FON_FILE_SIZE];
  std::memcpy(old_directory, fon_entry(1), FON_FILE_SIZE);
  fon_sort(key - '1', direction == 'A');
  int save = ask_save();
  if (save == END_OF_INPUT) return QVPHONE_EXIT_END_OF_INPUT;
  if (save == QUIT) return QVPHONE_EXIT_OK;
  std::printf("\nSaving ... ");
  // Both files as one change; a memo file is written only when an entry has a memo.
  bool memos = false;
  for (int n = 1; n <= FON_RECORDS; n++) memos = memos || fon_memo(n)[0] != '\0';
  int result = fon_save_pair(path, true, memos, old_directory);
  if (result == FON_SAVE_DIRECTORY_FAILED) {
    app_save_fail(stdout, stderr, "Cannot save phone directory: ", path, errno);
    return QVPHONE_EXIT_SAVE_FAILED;
  }
  if (result != FON_SAVE_OK) {
    qvphone_tell_memo_failed(path, errno, result == FON_SAVE_SPLIT);
    return QVPHONE_EXIT_SAVE_FAILED;
  }
  return QVPHONE_EXIT_OK;
}

}  // namespace

int qvphone_sort_main(const char* path) {
  int opened = qvphone_open(path, QVPHONE_SAVE_ASKING);
  if (opened != QVPHONE_EXIT_OK) return opened;
  std::printf("QVPhone Version %s\n\n", QVPHONE_VERSION);
  int status = run(path);
  if (status == QVPHONE_EXIT_END_OF_INPUT) {
    // The prompt's line ends before the message, which says why nothing was saved.
    std::printf("\n");
    app_error(stdout, stderr, "qvphone: input ended: nothing saved");
  } else if (status != QVPHONE_EXIT_SAVE_FAILED) {
    std::printf("\nFinished\n");
  }
  std::fflush(stdout);
  fon_free();
  return status;
}
