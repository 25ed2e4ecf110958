// The directory sort on arbitrary 11200-byte buffers under every key and direction:
// the result is in order, and holds the same records, each with its own memo, each
// where the sort says it came from.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/fuzz_scratch.h"
#include "phonedir/fonfile.h"
#include "phonedir/fonsort.h"

namespace {

std::string record_text(int n) {
  return std::string(reinterpret_cast<const char*>(fon_entry(n)), FON_RECORD_SIZE);
}

// Every record with its memo, in buffer order.
std::vector<std::string> records_with_memos() {
  std::vector<std::string> out;
  for (int n = 1; n <= FON_RECORDS; n++) out.push_back(record_text(n) + '|' + fon_memo(n));
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 + FON_FILE_SIZE) return 0;
  int key = data[0] % 5;
  bool ascending = (data[0] & 0x80) == 0;
  fon_alloc();
  fon_memo_init();
  std::memcpy(fon_entry(1), data + 1, FON_FILE_SIZE);
  for (int n = 1; n <= FON_RECORDS; n++) {
    std::string memo = "memo " + std::to_string(n);
    fon_memo_set(n, memo.c_str(), memo.size());
  }
  std::vector<std::string> before = records_with_memos();

  int from[FON_RECORDS];
  fon_sort(key, ascending, from);
  // Each entry is the one the sort says it came from (an editor follows entries by it).
  for (int n = 1; n <= FON_RECORDS; n++) {
    if (from[n - 1] < 1 || from[n - 1] > FON_RECORDS) fuzz::fail("an origin outside 1-100");
    if (record_text(n) + '|' + fon_memo(n) != before[from[n - 1] - 1])
      fuzz::fail("an entry is not the one the sort says it came from");
  }
  fon_sort_order(key, ascending);
  for (int n = 1; n < FON_RECORDS; n++) {
    if (fon_compare(fon_entry(n), fon_entry(n + 1)) > 0) fuzz::fail("records out of order");
  }
  std::vector<std::string> after = records_with_memos();
  std::sort(before.begin(), before.end());
  std::sort(after.begin(), after.end());
  if (before != after) fuzz::fail("records or memos lost or parted by the sort");
  return 0;
}
