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
// The same, but every later operation of that kind fails too: for a failure and the
// attempt to undo it failing alike (open, sync, rename and remove only).
void dos_fault_set_lasting(DosFaultOp op, long count);
// The (count+1)-th operation of that kind ends the process by SIGKILL instead, as a
// power loss would at that point (open, sync, rename and remove only).
void dos_fault_kill_at(DosFaultOp op, long count);
void dos_fault_clear();
