#pragma once
// What a save changes: the settings whose value differs from the file as it was read,
// and those that --set named. Only their lines are rewritten and only the line
// settings among them are stamped into the phone directory, so that every value the
// user did not touch keeps its bytes, in whatever spelling the reader took it.
#include <cstdint>

#include "install/cfg_scan.h"
#include "install/cfg_settings.h"

// The setting codes run below this.
constexpr int CFG_CODES = 64;

// The field of a setting that holds one value, or null (a list, a text key).
int16_t Settings::*cfg_single_field(int16_t code);

// Forgets what --set named (a new run, or a test).
void cfg_change_reset();
// --set named the setting: its lines are rewritten where they do not already read as
// the value in force, even when that is the value as read (Baud = 14400, read as 1200,
// with --set Baud=1200).
void cfg_change_ask(int16_t code);

// Whether the setting's value in `settings` differs from the file as read, in the form
// a save writes.
bool cfg_change_differs(int16_t code);
// Whether the setting of `code` has the same value in a and b, in the form a save
// writes.
bool cfg_change_same(int16_t code, const Settings* a, const Settings* b);

// Whether a save may rewrite the setting's lines: it differs, or --set named it.
bool cfg_change_counts(int16_t code);

// Reads `piece` by itself into *line, a copy of `running` (the file as read up to the
// piece, so that a list sees the screen height of the lines before it). True when the
// piece takes a value: a value the reader passes over (Baud = 14400) takes none, and
// neither does a piece that the reader does not read ("PORT"=3).
bool cfg_piece_takes_value(const CfgPiece& piece, const Settings* running, Settings* line);

// Whether `piece` by itself reads as the value in force of its setting: read into a
// copy of `running` (the file as read up to the piece, so that a list sees the screen
// height of the lines before it), it takes a value, and that value is written as the
// one in `settings`. A value the reader passes over (Baud = 14400) reads as nothing.
bool cfg_piece_reads_as_in_force(const CfgPiece& piece, const Settings* running);
