// The BBS table: slots in order of first appearance, found by exact name through a
// hash index, sorted by name at the end of reading.
#include <cstdlib>
#include <cstring>

#include "dos/dosstr.h"
#include "usagestat/usage_impl.h"

IndexEntry* usage_bbs_index = nullptr;
uint32_t usage_bbs_index_mask = 0;

namespace {

constexpr int32_t NO_SLOT = -1;
// The fewest entries the index has, many more than the static slots: with the index
// sparse, few names are away from their first entry, where a look-up has to search.
constexpr int32_t INDEX_MIN = 1024;

// Entries of the index for a table of the given slots: twice as many, or INDEX_MIN.
constexpr int32_t index_entries(int32_t slots) { return 2 * slots > INDEX_MIN ? 2 * slots : INDEX_MIN; }
static_assert((INDEX_MIN & (INDEX_MIN - 1)) == 0 && (USAGE_MAX_BBS & (USAGE_MAX_BBS - 1)) == 0);

BbsStat static_slots[USAGE_MAX_BBS];
IndexEntry static_index[index_entries(USAGE_MAX_BBS)];
// The sort moves the slots and leaves the index as it was: it is made anew only when
// names are looked up again, so that a run builds it once (at its start).
bool index_stale = false;

// The index entry that holds the name, or the empty entry where it belongs.
IndexEntry* index_entry(const NameKey* k, uint32_t hash) {
  uint32_t i = hash & usage_bbs_index_mask;
  while (usage_bbs_index[i].slot != NO_SLOT && !usage_same_key(&usage_bbs_index[i].key, k)) {
    i = (i + 1) & usage_bbs_index_mask;
  }
  return &usage_bbs_index[i];
}

void rebuild_index() {
  index_stale = false;
  for (uint32_t i = 0; i <= usage_bbs_index_mask; i++) usage_bbs_index[i].slot = NO_SLOT;
  for (int32_t s = 0; s < usage_totals.bbs_used; s++) {
    NameKey k = usage_name_key(usage_totals.bbs[s].name, BBS_NAME_LEN - 1);
    *index_entry(&k, usage_name_hash(&k)) = {k, s};
  }
}

// Doubles the table (a log may name any number of BBSes). 0 or -1.
int grow_table() {
  int32_t slots = usage_totals.bbs_slots * 2;
  auto* table = static_cast<BbsStat*>(calloc(static_cast<size_t>(slots), sizeof(BbsStat)));
  auto* index = static_cast<IndexEntry*>(malloc(static_cast<size_t>(index_entries(slots)) * sizeof(IndexEntry)));
  if (table == nullptr || index == nullptr) {
    free(table);
    free(index);
    return -1;
  }
  memcpy(table, usage_totals.bbs, static_cast<size_t>(usage_totals.bbs_used) * sizeof(BbsStat));
  if (usage_totals.bbs != static_slots) {
    free(usage_totals.bbs);
    free(usage_bbs_index);
  }
  usage_totals.bbs = table;
  usage_totals.bbs_slots = slots;
  usage_bbs_index = index;
  usage_bbs_index_mask = static_cast<uint32_t>(index_entries(slots) - 1);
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
    free(usage_bbs_index);
  }
  memset(static_slots, 0, sizeof static_slots);
  usage_totals.bbs = static_slots;
  usage_totals.bbs_slots = USAGE_MAX_BBS;
  usage_totals.bbs_used = 0;
  usage_bbs_index = static_index;
  usage_bbs_index_mask = index_entries(USAGE_MAX_BBS) - 1;
  rebuild_index();
}

int32_t usage_bbs_add(const NameKey* k, uint32_t hash) {
  IndexEntry* entry = index_entry(k, hash);
  if (entry->slot != NO_SLOT) return entry->slot;
  if (usage_totals.bbs_used + 1 == usage_totals.bbs_slots) {
    if (grow_table() != 0) return NO_SLOT;
    entry = index_entry(k, hash);
  }
  int32_t slot = usage_totals.bbs_used++;
  BbsStat* s = &usage_totals.bbs[slot];
  memcpy(s->name, k->words, BBS_NAME_LEN);
  *entry = {*k, slot};
  return slot;
}

void usage_bbs_sort() {
  qsort(usage_totals.bbs, static_cast<size_t>(usage_totals.bbs_used), sizeof(BbsStat), sort_order);
  index_stale = true;
}

void usage_bbs_prepare() {
  if (usage_totals.bbs == nullptr) {
    usage_bbs_reset();
  } else if (index_stale) {
    rebuild_index();
  }
}

int usage_compare_bbs(const void* a, const void* b) {
  return dos_stricmp(static_cast<const BbsStat*>(a)->name, static_cast<const BbsStat*>(b)->name);
}
