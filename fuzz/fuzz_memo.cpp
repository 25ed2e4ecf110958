// The memo file reader on arbitrary files; what it keeps writes back and reads again
// to the same memos.
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz/fuzz_scratch.h"
#include "phonedir/fonfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::put_file("dir.mem", data, size);
  std::string fon = fuzz::scratch_dir() + "/dir.fon";
  fon_memo_init();
  fon_memo_load(fon.c_str());
  std::string first[FON_RECORDS + 1];
  for (int n = 1; n <= FON_RECORDS; n++) {
    const char* memo = fon_memo(n);
    if (std::strlen(memo) > static_cast<size_t>(MEMO_MAX)) fuzz::fail("memo longer than its field");
    first[n] = memo;
  }
  if (fon_memo(0) || fon_memo(FON_RECORDS + 1)) fuzz::fail("memo outside the directory");
  if (fon_memo_save(fon.c_str()) != 0) fuzz::fail("the memo file did not save");
  fon_memo_init();
  fon_memo_load(fon.c_str());
  for (int n = 1; n <= FON_RECORDS; n++) {
    if (first[n] != fon_memo(n)) fuzz::fail("a memo changed through a save");
  }
  return 0;
}
