#pragma once
// qvphone --edit: the phone directory on the screen, to browse, edit, add, clear, move
// and sort its entries, and to save it with its memo file.

// Exit statuses of the editor (the directory that cannot be read is the dialogue's 2).
constexpr int EDIT_EXIT_OK = 0;       // saved, or nothing changed
constexpr int EDIT_EXIT_DISCARD = 1;  // changes discarded (or the input ended first)
constexpr int EDIT_EXIT_NO_DIRECTORY = 2;

// Makes the editor present the virtual PC on the terminal (the program's main).
void edit_use_terminal();

// The whole editor on the directory at path: loads it and its memo file, runs the
// screens until the user leaves. Returns the exit status.
int edit_main(const char* path);
