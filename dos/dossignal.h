#pragma once
// Holding the signals that end a program while files are being replaced.
//
// From a save's first temporary file to its last rename (or the removal of what it
// made), SIGINT, SIGTERM, SIGHUP and SIGQUIT are blocked: one that arrives meanwhile
// is acted on once the files are whole again, old or new, and no temporary file is
// left. Holds nest: the signals come through when the outermost hold ends.

void dos_signals_hold();
void dos_signals_release();
