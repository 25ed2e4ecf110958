#pragma once
// Fault injection for tests: makes one kind of file operation of this layer fail.
// Production code never calls these; with no fault set the layer behaves normally.

enum DosFaultOp {
  DOS_FAULT_NONE,
  DOS_FAULT_OPEN,    // the (count+1)-th open fails (ENOENT / EACCES)
  DOS_FAULT_READ,    // reading fails after count bytes (EIO)
  DOS_FAULT_WRITE,   // writing fails after count bytes: a full disk (ENOSPC)
  DOS_FAULT_SYNC,    // the (count+1)-th sync fails (EIO)
  DOS_FAULT_RENAME,  // the (count+1)-th rename fails (EXDEV)
  DOS_FAULT_REMOVE,  // the (count+1)-th remove fails (EACCES)
};

// Arms one fault; a new call replaces it.
void dos_fault_set(DosFaultOp op, long count);
void dos_fault_clear();
