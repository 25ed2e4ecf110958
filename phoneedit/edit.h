#pragma once
// qvphone --edit: the phone directory on the screen, to browse, edit, add, clear, move
// and sort its entries, and to save it with its memo file.

// Exit statuses of the editor (the directory that cannot be read is the dialogue's 2).
constexpr int EDIT_EXIT_OK = 0;       // saved, or nothing changed
constexpr int EDIT_EXIT_DISCARD = 1;  // changes discarded (or the input ended first)
constexpr int EDIT_EXIT_NO_DIRECTORY = 2;
// Ctrl-C with nothing to save: the status an interrupt from outside gives (128 + SIGINT).
constexpr int EDIT_EXIT_INTERRUPTED = 130;

// The whole editor on the directory at path, which the caller has loaded with its memo
// file (fon_load, fon_memo_load): runs the screens until the user leaves, then frees
// the directory. Returns the exit status.
int edit_main(const char* path);
