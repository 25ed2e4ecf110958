#pragma once
// qvstat --json: the figures as one JSON object (RFC 8259, UTF-8), pretty-printed
// with two-space indentation. A small writer of its own: the JSON is output only.
#include <cstdint>
#include <cstdio>
#include <string>

// A JSON text being written: objects and arrays open one inside the other.
constexpr int USAGE_JSON_DEPTH = 8;
struct UsageJson {
  FILE* out;
  std::string* text;                   // where it goes instead when out is null
  int depth;                           // containers open, at most USAGE_JSON_DEPTH
  char closer[USAGE_JSON_DEPTH];       // of each open container, '}' or ']'
  bool has_members[USAGE_JSON_DEPTH];  // and whether it has any
  char buf[4096];                      // written to out when full and at the text's end
  size_t used;
};

// Starts a text on out; it is written out by the close of the text's own container.
void usage_json_start(UsageJson* j, FILE* out);
// Opens an object ('{') or an array ('[') as the member key of the object open, or
// as the next element of the array open (key null), or as the text itself.
void usage_json_open(UsageJson* j, const char* key, char bracket);
// Closes the innermost container; the text's own ends with a line end.
void usage_json_close(UsageJson* j);
void usage_json_int(UsageJson* j, const char* key, int64_t value);
// A string of UTF-8 text, escaped.
void usage_json_string(UsageJson* j, const char* key, const char* utf8);
void usage_json_null(UsageJson* j, const char* key);

// Writes out what the writer holds so far.
void usage_json_flush(UsageJson* j);
// A writer of members of the container open in j, made apart from it (on another
// thread) as j would make them, after members of its own when after_members: into
// out, or appended to text when out is null. Ended by usage_json_flush; what it made
// goes after what j has written, and j goes on after it (usage_json_went_on).
void usage_json_part(const UsageJson* j, bool after_members, FILE* out, std::string* text, UsageJson* part);
// j goes on after members that parts of it made.
void usage_json_went_on(UsageJson* j);

// Members of the object open that are numbers, in one piece: their keys need no
// escaping (plain ASCII letters, digits and '_', at most 64 characters). For long
// lists of objects.
struct UsageJsonInt {
  const char* key;
  int64_t value;
};
void usage_json_ints(UsageJson* j, const UsageJsonInt* members, int count);

// The report's figures (usage_report) as JSON on the output stream.
void usage_report_json();
