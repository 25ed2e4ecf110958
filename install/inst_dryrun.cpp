// qvinstall --set ... --dry-run: what the save would change, as a unified diff of the
// configuration and a line per field of the phone directory, with nothing written.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "install/cfg_file.h"
#include "install/cfg_settings.h"
#include "install/inst_main.h"
#include "install/inst_script.h"
#include "phonedir/fonfields.h"
#include "phonedir/fonfile.h"

namespace {

constexpr int CONTEXT = 3;  // lines of context around a change, as diff -u gives them

// The configuration's text as read and as a save would write it, line by line.
struct Text {
  std::vector<std::string> lines;
  bool ends_in_line_end = true;  // the last line has its line feed
};

struct Texts {
  Text old_text, new_text;
};

void add(Text* t, const char* bytes, size_t len) {
  for (size_t i = 0; i < len; ++i) {
    if (t->ends_in_line_end) t->lines.emplace_back();
    t->ends_in_line_end = bytes[i] == '\n';
    if (!t->ends_in_line_end) t->lines.back() += bytes[i];
  }
}

void collect(void* ctx, const CfgPiece& old, const char* text, size_t len) {
  auto* texts = static_cast<Texts*>(ctx);
  add(&texts->old_text, old.text, old.len);
  add(&texts->new_text, text, len);
}

// "3" for a hunk of one line at line 3, "3,7" for seven lines from line 3 (an empty
// range names the line before it).
std::string range(size_t start, size_t count) {
  if (count == 1) return std::to_string(start + 1);
  return std::to_string(count == 0 ? start : start + 1) + "," + std::to_string(count);
}

void put_line(FILE* out, char mark, const Text& t, size_t i) {
  std::fprintf(out, "%c%s\n", mark, t.lines[i].c_str());
  if (i + 1 == t.lines.size() && !t.ends_in_line_end) std::fputs("\\ No newline at end of file\n", out);
}

bool same_line(const Texts& t, size_t i) {
  bool last = i + 1 == t.old_text.lines.size();
  return t.old_text.lines[i] == t.new_text.lines[i] &&
         (!last || t.old_text.ends_in_line_end == t.new_text.ends_in_line_end);
}

// One hunk over lines [from, to) of both texts, which have as many lines.
void put_hunk(FILE* out, const Texts& t, size_t from, size_t to) {
  std::fprintf(out, "@@ -%s +%s @@\n", range(from, to - from).c_str(), range(from, to - from).c_str());
  for (size_t i = from; i < to;) {
    if (same_line(t, i)) {
      put_line(out, ' ', t.old_text, i++);
      continue;
    }
    size_t run = i;
    while (run < to && !same_line(t, run)) ++run;
    for (size_t j = i; j < run; ++j) put_line(out, '-', t.old_text, j);
    for (size_t j = i; j < run; ++j) put_line(out, '+', t.new_text, j);
    i = run;
  }
}

// The whole of both texts as one hunk: only when a rewritten value made a line of two.
void put_whole(FILE* out, const Texts& t) {
  size_t a = t.old_text.lines.size(), b = t.new_text.lines.size();
  std::fprintf(out, "@@ -%s +%s @@\n", range(0, a).c_str(), range(0, b).c_str());
  for (size_t i = 0; i < a; ++i) put_line(out, '-', t.old_text, i);
  for (size_t i = 0; i < b; ++i) put_line(out, '+', t.new_text, i);
}

// The diff of the two texts; false when they do not differ.
bool put_diff(FILE* out, const Texts& t) {
  const size_t n = t.old_text.lines.size();
  bool aligned = n == t.new_text.lines.size();
  size_t first = 0;
  while (aligned && first < n && same_line(t, first)) ++first;
  if (aligned && first == n) return false;
  std::fprintf(out, "--- %s\n+++ %s\n", settings.config_path, settings.config_path);
  if (!aligned) {
    put_whole(out, t);
    return true;
  }
  for (size_t change = first; change < n;) {
    size_t from = change > CONTEXT ? change - CONTEXT : 0;
    size_t last = change;
    for (size_t next = last + 1; next < n && next <= last + 2 * CONTEXT + 1; ++next) {
      if (!same_line(t, next)) last = next;
    }
    size_t to = last + CONTEXT + 1 < n ? last + CONTEXT + 1 : n;
    put_hunk(out, t, from, to);
    change = to;
    while (change < n && same_line(t, change)) ++change;
  }
  return true;
}

// The entries whose field f changes, counted by their old and new values.
struct Change {
  char from[FON_VALUE_SIZE], to[FON_VALUE_SIZE];
  int entries;
};

int field_changes(FonField f, Change* changes) {
  int count = 0;
  const char* old_bytes = fon_install_old();
  for (int n = 1; n <= FON_RECORDS; ++n) {
    const auto* old_entry = reinterpret_cast<const PhoneEntry*>(old_bytes + (n - 1) * FON_RECORD_SIZE);
    Change c{};
    fon_field_get(old_entry, f, c.from);
    fon_field_get(fon_entry(n), f, c.to);
    if (std::strcmp(c.from, c.to) == 0) continue;
    int i = 0;
    while (i < count && (std::strcmp(changes[i].from, c.from) != 0 || std::strcmp(changes[i].to, c.to) != 0)) ++i;
    if (i == count) changes[count++] = c;
    ++changes[i].entries;
  }
  return count;
}

// A line per field and old value; false when no entry changes.
bool put_directory(FILE* out, const FonStampResult& stamp) {
  if (stamp.created) {
    std::fprintf(out, "%s: would be created: %d empty entries\n", settings.phone_path, FON_RECORDS);
    return true;
  }
  bool any = false;
  for (int f = FON_FIELD_BAUD; f <= FON_FIELD_PORT; ++f) {
    Change changes[FON_RECORDS];
    int count = field_changes(static_cast<FonField>(f), changes);
    for (int i = 0; i < count; ++i) {
      const Change& c = changes[i];
      std::fprintf(out, "%s: %s %s -> %s in %d %s\n", settings.phone_path,
                   fon_field_name(static_cast<FonField>(f)), c.from, c.to, c.entries,
                   c.entries == 1 ? "entry" : "entries");
    }
    any = any || count > 0;
  }
  return any;
}

}  // namespace

int inst_dry_run(FILE* out) {
  Texts texts;
  CfgChanges changes;
  FonStampResult stamp;
  if (inst_save_plan(&changes, &stamp, collect, &texts) != 0) return 1;
  bool config = put_diff(out, texts);
  bool phone = put_directory(out, stamp);
  std::fflush(out);
  inst_path_notes(stderr);
  if (!config && !phone) std::fputs("qvinstall: nothing would change\n", stderr);
  return std::ferror(out) ? 1 : 0;
}
