#pragma once
// The installation program from its start to its exit status.

// The program's version: the title screen's and --version's.
#define INST_VERSION "1.10"

// Takes the configuration path (QVCFG, else argument 1, else "qv.cfg") and the phone
// directory path (argument 2, else "qv.fon"; a dirquorvane line wins), reads the
// configuration, runs the screens and, after "Save Setup", rewrites the configuration
// and stamps the line settings into the phone directory. Returns the exit status: 0
// after a save, 1 after "Abort", at the end of keyboard input and on any file failure.
int inst_main(int argc, char** argv);

// The start of every run: the settings' defaults, then the configuration path (QVCFG,
// else argument 1, else "qv.cfg") and the phone directory path (argument 2, else
// "qv.fon") into them.
void inst_take_paths(int argc, char** argv);

// "Save Setup": rewrites the configuration from the settings, then stamps their line
// settings into the phone directory (created when missing). 0, or 1 after the message
// of the failure.
int inst_save();
