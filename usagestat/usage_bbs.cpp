// The BBS table: slots in order of first appearance, found by exact name through a
// hash index, sorted by name at the end of reading.
#include <bit>
#include <cstdlib>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "dos/dosstr.h"
#include "usagestat/usage_impl.h"
#include "usagestat/usage_lines.h"

namespace {

constexpr int32_t NO_SLOT = -1;

BbsStat static_slots[USAGE_MAX_BBS];
int32_t static_index[2 * USAGE_MAX_BBS];

// Open-addressing index from a name to its slot; twice as many entries as slots,
// a power of two, NO_SLOT = empty.
int32_t* index_table = static_index;
int32_t index_mask = 2 * USAGE_MAX_BBS - 1;

// A name as the table keeps it: cut to the field and padded with zero bytes, so
// that names compare and hash as whole words.
struct NameKey {
  char bytes[32];
};

// The key of a name that has 32 readable bytes (usage_bbs_slot's contract; a slot's
// name field is followed by its counters). With SSE2 the name is cut in two vector
// registers: a copy of a variable length would be read back word by word for the
// hash, and such reads wait for the copy's narrow stores to reach the cache.
NameKey key_of(const char* text) {
  static_assert(sizeof(BbsStat) >= sizeof(NameKey) && USAGE_LINE_SLACK >= sizeof(NameKey));
  NameKey k;
#ifdef __SSE2__
  __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text));
  __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + 16));
  const __m128i zero = _mm_setzero_si128();
  uint32_t ends = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(lo, zero))) |
                  static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(hi, zero))) << 16 |
                  uint32_t{1} << (BBS_NAME_LEN - 1);
  auto kept = _mm_set1_epi8(static_cast<char>(std::countr_zero(ends)));  // characters kept
  const __m128i place_lo = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  const __m128i place_hi = _mm_add_epi8(place_lo, _mm_set1_epi8(16));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(k.bytes), _mm_and_si128(lo, _mm_cmpgt_epi8(kept, place_lo)));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(k.bytes + 16), _mm_and_si128(hi, _mm_cmpgt_epi8(kept, place_hi)));
#else
  memset(k.bytes, 0, sizeof k.bytes);
  memcpy(k.bytes, text, strnlen(text, BBS_NAME_LEN - 1));
#endif
  return k;
}

uint32_t key_hash(const NameKey* k) {
  uint64_t h = 0;
  for (int i = 0; i < 4; i++) {
    uint64_t w;
    memcpy(&w, k->bytes + 8 * i, 8);
    h = (h ^ w) * 0x9E3779B97F4A7C15ull;
  }
  return static_cast<uint32_t>(h >> 32);
}

bool same_name(const BbsStat* slot, const NameKey* k) {
  return memcmp(slot->name, k->bytes, BBS_NAME_LEN) == 0;
}

// The index entry that holds the name, or the empty entry where it belongs.
int32_t* index_entry(const NameKey* k) {
  uint32_t i = key_hash(k) & static_cast<uint32_t>(index_mask);
  while (index_table[i] != NO_SLOT && !same_name(&usage_totals.bbs[index_table[i]], k)) {
    i = (i + 1) & static_cast<uint32_t>(index_mask);
  }
  return &index_table[i];
}

void rebuild_index() {
  for (int32_t i = 0; i <= index_mask; i++) index_table[i] = NO_SLOT;
  for (int32_t s = 0; s < usage_totals.bbs_used; s++) {
    NameKey k = key_of(usage_totals.bbs[s].name);
    *index_entry(&k) = s;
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
  NameKey k = key_of(text);
  int32_t* entry = index_entry(&k);
  if (*entry != NO_SLOT) return *entry;
  if (usage_totals.bbs_used + 1 == usage_totals.bbs_slots) {
    if (grow_table() != 0) return NO_SLOT;
    entry = index_entry(&k);
  }
  int32_t slot = usage_totals.bbs_used++;
  BbsStat* s = &usage_totals.bbs[slot];
  memcpy(s->name, k.bytes, BBS_NAME_LEN);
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
