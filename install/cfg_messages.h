#pragma once
// The configuration module's failure messages, each naming the file as the user gave
// it and the system's reason. They go where every message of the module goes
// (cfg_console.h): standard output before the screens, row 19 of the last screen after.

// "Cannot open configuration file: <path>: <reason>", the drive hint when the path's
// drive is unmapped, and, when the installed sample files are there, a line naming
// their folder to copy a qv.cfg from.
void cfg_message_cannot_open(const char* path, int err);

// "qvinstall: <path>: UTF-16 text: save it as plain text".
void cfg_message_utf16(const char* path);
// "qvinstall: <path>: <reason>" for a text the reader refuses (dostext.h).
void cfg_message_text_refused(const char* path, const char* reason);

// "qvinstall: cannot save <path>: <reason>" (reason a text of the caller's).
void cfg_message_cannot_save(const char* path, const char* reason);

// The reason a temporary file in `folder` could not be made or written:
// "cannot <verb> <name> in <folder>: <system reason>", the folder as an absolute
// Linux path where it can be found.
void cfg_temp_reason(char* out, int size, const char* verb, const char* name,
                     const char* folder, int err);

// The folder of the installed sample files (<prefix>/share/doc/qvtools/examples beside
// the program's <prefix>/bin), or null when it is not there.
const char* cfg_samples_folder();
