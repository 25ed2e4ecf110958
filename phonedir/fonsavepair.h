#pragma once
// Saving the phone directory and its memo file as one change.

// Results of fon_save_pair; errno tells why a save failed.
constexpr int FON_SAVE_OK = 0;
constexpr int FON_SAVE_DIRECTORY_FAILED = -1;  // the directory could not be written
constexpr int FON_SAVE_MEMO_FAILED = -2;       // the memo file could not be written
constexpr int FON_SAVE_SPLIT = -3;             // the memo file could not be renamed after the
                                               // directory, nor the directory put back: the
                                               // directory is new, the memo file old

// Replaces the directory at path with the buffer (when `directory`) and its memo file
// with the memos (when `memos`; written even when every memo is empty, so that
// removed memos stay removed), both or neither. Each new file is written and synced
// beside its target before either target is renamed; should the memo file's rename
// fail after the directory's, the directory is written back from old_directory (its
// FON_FILE_SIZE bytes as they were read). On a failure both files are as they were,
// but for FON_SAVE_SPLIT. The renames are held together by a journal beside the
// directory (dos/dosjournal.h), for a kill between them.
int fon_save_pair(const char* path, bool directory, bool memos, const char* old_directory);
