// qvphone --import on arbitrary CSV files: a refused file leaves the directory and the
// memo file as they were; an accepted one, exported whole and imported again over the
// old directory, gives the same files again.
#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz/fuzz_scratch.h"
#include "programs/qvphone.h"
#include "phonedir/fonfile.h"
#include "phonedir/fonsort.h"

namespace {

// A well-formed directory of named entries and empty ones (a field that holds no
// value is exported as its text and then refused, by design).
std::string old_directory() {
  std::string empty = std::string(29, '-') + std::string(31, ' ') + std::string(30, ' ');
  empty.replace(60, 15, ". ... ... .... ");
  empty.replace(75, 37, "  2400N81 ANNM1Z2YY     0  ..-..-..\r\n");
  std::string fon;
  for (int n = 1; n <= FON_RECORDS; n++) {
    std::string e = empty;
    if (n % 3 == 1) e.replace(0, 30, "BBS number " + std::to_string(n) + std::string(30, ' '), 0, 30);
    fon += e.substr(0, FON_RECORD_SIZE);
  }
  return fon;
}

const std::string OLD_MEMOS = "1:first\r\n50:fiftieth\r\n";

void reset() {
  static const std::string fon = old_directory();
  fuzz::put_file("dir.fon", reinterpret_cast<const uint8_t*>(fon.data()), fon.size());
  fuzz::put_file("dir.mem", reinterpret_cast<const uint8_t*>(OLD_MEMOS.data()), OLD_MEMOS.size());
}

std::string files() { return fuzz::get_file("dir.fon") + "|" + fuzz::get_file("dir.mem"); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::put_file("in.csv", data, size);
  if (!std::freopen("/dev/null", "w", stdout)) std::abort();
  reset();
  const std::string before = files();
  int status = qvphone_import("in.csv", "dir.fon");
  const std::string after = files();
  if (status != QVPHONE_EXIT_OK) {
    if (after != before) fuzz::fail("a refused import changed a file");
    return 0;
  }
  if (!std::freopen("out.csv", "w", stdout)) std::abort();
  if (qvphone_export("dir.fon", true) != QVPHONE_EXIT_OK) fuzz::fail("an imported directory did not export");
  std::fflush(stdout);
  reset();
  if (qvphone_import("out.csv", "dir.fon") != QVPHONE_EXIT_OK) fuzz::fail("an export was refused");
  if (files() != after) fuzz::fail("export and import did not give the imported files");
  return 0;
}
