#pragma once
// Where the configuration module's console output goes: the only place that knows.

// Clears the screen in attribute 7 and writes text at the top left, without a line end.
void cfg_console_status(const char* text);

// Writes a failure message that ends the run at the cursor, with a line end, so that
// the shell's prompt starts on a line of its own.
void cfg_console_message(const char* text);

// From here on failure messages go to standard error, each a line of its own: the
// program runs from a script, without its screens, and standard output is its data.
void cfg_console_script();
