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

}  // namespace

// A key's bytes are only ever read back as the words they were written as: a read
// that spans several narrower writes (or a part of a wider one) has to wait until
// they have reached the cache.
NameKey usage_name_key(const char* text, int32_t max_chars) {
  if (max_chars > BBS_NAME_LEN - 1) max_chars = BBS_NAME_LEN - 1;
  static_assert(sizeof(BbsStat) >= sizeof(NameKey) && USAGE_LINE_SLACK >= sizeof(NameKey));
  NameKey k;
#if defined(__SSE2__) && defined(__x86_64__)
  // The name cut in two vector registers, then taken out word by word.
  __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text));
  __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + 16));
  const __m128i zero = _mm_setzero_si128();
  uint32_t ends = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(lo, zero))) |
                  static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(hi, zero))) << 16 |
                  uint32_t{1} << max_chars;
  auto kept = _mm_set1_epi8(static_cast<char>(std::countr_zero(ends)));  // characters kept
  const __m128i place_lo = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  const __m128i place_hi = _mm_add_epi8(place_lo, _mm_set1_epi8(16));
  lo = _mm_and_si128(lo, _mm_cmpgt_epi8(kept, place_lo));
  hi = _mm_and_si128(hi, _mm_cmpgt_epi8(kept, place_hi));
  k.words[0] = static_cast<uint64_t>(_mm_cvtsi128_si64(lo));
  k.words[1] = static_cast<uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(lo, lo)));
  k.words[2] = static_cast<uint64_t>(_mm_cvtsi128_si64(hi));
  k.words[3] = static_cast<uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(hi, hi)));
#else
  char bytes[sizeof k.words] = {};
  memcpy(bytes, text, strnlen(text, static_cast<size_t>(max_chars)));
  memcpy(k.words, bytes, sizeof bytes);
#endif
  return k;
}

// Four independent products, so the hash does not wait on a chain of multiplies.
uint32_t usage_name_hash(const NameKey* k) {
  uint64_t h = k->words[0] * 0x9E3779B97F4A7C15ull ^ k->words[1] * 0xC2B2AE3D27D4EB4Full ^
               k->words[2] * 0x165667B19E3779F9ull ^ k->words[3] * 0xD6E8FEB86659FD93ull;
  return static_cast<uint32_t>(h >> 32);
}

namespace {

// Open-addressing index from a name to its slot; twice as many entries as slots,
// a power of two. Each entry keeps its name's key, so a look-up compares whole
// words that were written long before.
struct IndexEntry {
  NameKey key;
  int32_t slot;  // NO_SLOT = empty
};

IndexEntry static_index[2 * USAGE_MAX_BBS];
IndexEntry* index_table = static_index;
int32_t index_mask = 2 * USAGE_MAX_BBS - 1;

bool same_key(const NameKey* a, const NameKey* b) {
  return ((a->words[0] ^ b->words[0]) | (a->words[1] ^ b->words[1]) | (a->words[2] ^ b->words[2]) |
          (a->words[3] ^ b->words[3])) == 0;
}

// The index entry that holds the name, or the empty entry where it belongs.
IndexEntry* index_entry(const NameKey* k, uint32_t hash) {
  uint32_t i = hash & static_cast<uint32_t>(index_mask);
  while (index_table[i].slot != NO_SLOT && !same_key(&index_table[i].key, k)) {
    i = (i + 1) & static_cast<uint32_t>(index_mask);
  }
  return &index_table[i];
}

void rebuild_index() {
  for (int32_t i = 0; i <= index_mask; i++) index_table[i].slot = NO_SLOT;
  for (int32_t s = 0; s < usage_totals.bbs_used; s++) {
    NameKey k = usage_name_key(usage_totals.bbs[s].name, BBS_NAME_LEN - 1);
    *index_entry(&k, usage_name_hash(&k)) = {k, s};
  }
}

// Doubles the table (a log may name any number of BBSes). 0 or -1.
int grow_table() {
  int32_t slots = usage_totals.bbs_slots * 2;
  auto* table = static_cast<BbsStat*>(calloc(static_cast<size_t>(slots), sizeof(BbsStat)));
  auto* index = static_cast<IndexEntry*>(malloc(2 * static_cast<size_t>(slots) * sizeof(IndexEntry)));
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

int32_t usage_bbs_slot(const NameKey* k, uint32_t hash) {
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
  rebuild_index();
}

int usage_compare_bbs(const void* a, const void* b) {
  return dos_stricmp(static_cast<const BbsStat*>(a)->name, static_cast<const BbsStat*>(b)->name);
}
