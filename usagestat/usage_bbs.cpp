// The BBS table: slots in order of first appearance, found by exact name through a
// hash index, sorted by name at the end of reading.
#include <cstdlib>
#include <cstring>

#include "dos/dosstr.h"
#include "usagestat/usage_impl.h"

namespace {

constexpr int32_t NO_SLOT = -1;

BbsStat static_slots[USAGE_MAX_BBS];
int32_t static_index[2 * USAGE_MAX_BBS];

// Open-addressing index from a name to its slot; twice as many entries as slots,
// a power of two, NO_SLOT = empty.
int32_t* index_table = static_index;
int32_t index_mask = 2 * USAGE_MAX_BBS - 1;

uint32_t name_hash(const char* name) {
  uint32_t h = 2166136261u;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(name); *p; p++) {
    h = (h ^ *p) * 16777619u;
  }
  return h;
}

// The index entry that holds name, or the empty entry where it belongs.
int32_t* index_entry(const char* name) {
  uint32_t i = name_hash(name) & static_cast<uint32_t>(index_mask);
  while (index_table[i] != NO_SLOT &&
         strcmp(usage_totals.bbs[index_table[i]].name, name) != 0) {
    i = (i + 1) & static_cast<uint32_t>(index_mask);
  }
  return &index_table[i];
}

void rebuild_index() {
  for (int32_t i = 0; i <= index_mask; i++) index_table[i] = NO_SLOT;
  for (int32_t s = 0; s < usage_totals.bbs_used; s++) {
    *index_entry(usage_totals.bbs[s].name) = s;
  }
}

// Doubles the table (a log may name any number of BBSes). 0 or -1.
int grow_table() {
  int32_t slots = usage_totals.bbs_slots * 2;
  auto* table = static_cast<BbsStat*>(calloc(static_cast<size_t>(slots), sizeof(BbsStat)));
  auto* index = static_cast<int32_t*>(malloc(2 * static_cast<size_t>(slots) * sizeof(int32_t)));
  if (table == nullptr || index == nullptr) {
    free(table);
    free(index);
    return -1;
  }
  memcpy(table, usage_totals.bbs, static_cast<size_t>(usage_totals.bbs_used) * sizeof(BbsStat));
  if (usage_totals.bbs != static_slots) {
    free(usage_totals.bbs);
    free(index_table);
  }
  usage_totals.bbs = table;
  usage_totals.bbs_slots = slots;
  index_table = index;
  index_mask = 2 * slots - 1;
  rebuild_index();
  return 0;
}

// Sort order: by name ignoring case, then by character code.
int sort_order(const void* a, const void* b) {
  int c = usage_compare_bbs(a, b);
  if (c != 0) return c;
  return strcmp(static_cast<const BbsStat*>(a)->name, static_cast<const BbsStat*>(b)->name);
}

}  // namespace

void usage_bbs_reset() {
  if (usage_totals.bbs != nullptr && usage_totals.bbs != static_slots) {
    free(usage_totals.bbs);
    free(index_table);
  }
  memset(static_slots, 0, sizeof static_slots);
  usage_totals.bbs = static_slots;
  usage_totals.bbs_slots = USAGE_MAX_BBS;
  usage_totals.bbs_used = 0;
  index_table = static_index;
  index_mask = 2 * USAGE_MAX_BBS - 1;
  rebuild_index();
}

int32_t usage_bbs_slot(const char* text) {
  char name[BBS_NAME_LEN];  // longer names are cut to the field
  strncpy(name, text, BBS_NAME_LEN - 1);
  name[BBS_NAME_LEN - 1] = '\0';
  int32_t* entry = index_entry(name);
  if (*entry != NO_SLOT) return *entry;
  if (usage_totals.bbs_used + 1 == usage_totals.bbs_slots) {
    if (grow_table() != 0) return NO_SLOT;
    entry = index_entry(name);
  }
  int32_t slot = usage_totals.bbs_used++;
  BbsStat* s = &usage_totals.bbs[slot];
  memcpy(s->name, name, BBS_NAME_LEN);
  *entry = slot;
  return slot;
}

void usage_bbs_sort() {
  qsort(usage_totals.bbs, static_cast<size_t>(usage_totals.bbs_used), sizeof(BbsStat), sort_order);
  rebuild_index();
}

int usage_compare_bbs(const void* a, const void* b) {
  return dos_stricmp(static_cast<const BbsStat*>(a)->name, static_cast<const BbsStat*>(b)->name);
}
