#pragma once
// A copy of everything the directory module holds of the directory and its memos, to
// be put back later: what a save is compared with, the steps an undo goes back.
#include "phonedir/fonfile.h"

struct FonState {
  char records[FON_FILE_SIZE];
  char memos[FON_RECORDS][MEMO_MAX + 1];
  bool memo_bom;  // the memo file's byte-order mark, kept for its next save
  int16_t memo_lines[FON_RECORDS];  // the line of the memo file each memo came from
};

// The buffer and the memos as they are now.
void fon_state_take(FonState* s);
// Puts them back as they were taken.
void fon_state_put(const FonState* s);
// Whether the buffer and the memos are now as they were taken.
bool fon_state_same(const FonState* s);
// Whether any memo of the copy is not empty.
bool fon_state_has_memos(const FonState* s);
