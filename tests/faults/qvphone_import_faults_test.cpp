// qvphone --import with each file operation failing in turn: it says why, and the
// directory and the memo file are both old or both new, never one of each.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "dos/dosfault.h"
#include "fault_sweep.h"
#include "programs/qvphone.h"
#include "phonedir/fonsort.h"
#include "piped_child.h"
#include "scratch_dir.h"

namespace {

// Both rows must differ from the sample directory and memos, or the clean run's "changed"
// assertions fail; the second row leaves its memo empty.
const std::string CSV = "number,name,memo\r\n1,Renamed BBS,a new memo\r\n2,Also renamed,\r\n";

struct Outcome {
  int status;
  std::string printed, errors, fon, mem, listing;
};

// The files are written through dir.path but the child opens them by bare name, so the scratch
// directory has to be the current one when it forks.
Outcome run_import(const ScratchDir& dir, const std::string& old_fon, const std::string& old_mem,
                   const FaultPoint* fault) {
  // A temporary file left by one failed run must not show up in the next run's listing.
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    std::filesystem::remove_all(entry.path());
  write_bytes(dir.path("qv.fon"), old_fon);
  write_bytes(dir.path("qv.mem"), old_mem);
  write_bytes(dir.path("in.csv"), CSV);
  // The fault is armed inside the child, so the parent's own reads and writes of these files never
  // meet it and nothing needs clearing between runs.
  PipedRun run = piped_run("", [fault] {
    if (fault) dos_fault_set(fault->op, fault->count);
    int status = qvphone_import("in.csv", "qv.fon");
    // _exit does not flush stdio, so text still buffered would be missing from the captured
    // output.
    std::fflush(stdout);
    _exit(status);
  });
  return {run.status, run.out, run.err, read_bytes(dir.path("qv.fon")), read_bytes(dir.path("qv.mem")),
          folder_listing(dir.path())};
}

TEST(QvphoneImportFaults, BothFilesChangeOrNeither) {
  ScratchDir dir;
  const std::string old_fon = read_bytes(std::string(QV_SOURCE_DIR) + "/examples/qv.fon");
  const std::string old_mem = read_bytes(std::string(QV_SOURCE_DIR) + "/examples/qv.mem");
  const Outcome clean = run_import(dir, old_fon, old_mem, nullptr);
  ASSERT_EQ(clean.status, QVPHONE_EXIT_OK) << clean.errors;
  // If a clean import left either file as it was, old and new could not be told apart below.
  ASSERT_NE(clean.fon, old_fon);
  ASSERT_NE(clean.mem, old_mem);
  const long fon_size = static_cast<long>(old_fon.size());
  // Reads cover three files, the CSV included; writes cover two, with the old directory's size
  // standing for the new one's.
  auto plan = fault_plan(7, byte_points({fon_size, static_cast<long>(old_mem.size()),
                                         static_cast<long>(CSV.size())}),
                         byte_points({fon_size, static_cast<long>(clean.mem.size())}));
  // Indexed by operation, so DOS_FAULT_REMOVE has to be the highest value that is counted.
  int failed_runs[DOS_FAULT_REMOVE + 1] = {};
  for (const FaultPoint& point : plan) {
    SCOPED_TRACE(describe(point));
    Outcome r = run_import(dir, old_fon, old_mem, &point);
    EXPECT_EQ(r.listing, "in.csv qv.fon qv.mem") << "a temporary file was left";
    std::string fon = which(r.fon, old_fon, clean.fon);
    std::string mem = which(r.mem, old_mem, clean.mem);
    if (r.status != QVPHONE_EXIT_OK) failed_runs[point.op]++;
    switch (r.status) {
      case QVPHONE_EXIT_OK:
        EXPECT_EQ(fon, "new");
        // The seam fails a read-only open as ENOENT: a memo file that is not there has
        // no memos, and the import's memos are then all it writes.
        if (point.op != DOS_FAULT_OPEN) {
          EXPECT_EQ(mem, "new");
        }
        break;
      case QVPHONE_EXIT_REFUSED:
        EXPECT_EQ(r.errors.rfind("qvphone: in.csv: ", 0), 0u) << r.errors;
        // Joining the two results checks them as a pair, and a mismatch prints both, such as "new
        // old".
        EXPECT_EQ(fon + " " + mem, "old old");
        break;
      case QVPHONE_EXIT_NO_DIRECTORY:
        EXPECT_TRUE(r.errors.rfind("Cannot open phone directory: qv.fon", 0) == 0 ||
                    r.errors.rfind("Cannot open memo file: qv.mem", 0) == 0)
            << r.errors;
        EXPECT_EQ(fon + " " + mem, "old old");
        break;
      // Even when only the memo file fails to save, the directory must still hold its old bytes.
      case QVPHONE_EXIT_SAVE_FAILED:
        EXPECT_TRUE(r.errors.rfind("Cannot save phone directory: qv.fon: ", 0) == 0 ||
                    r.errors.rfind("Cannot save memo file: qv.mem: ", 0) == 0)
            << r.errors;
        EXPECT_EQ(fon + " " + mem, "old old");
        break;
      // A child killed by a signal has status -1 and lands here.
      default: ADD_FAILURE() << "exit status " << r.status << ": " << r.errors;
    }
  }
  // Without this, a plan whose faults never struck would pass, every run simply ending well.
  for (DosFaultOp op : {DOS_FAULT_OPEN, DOS_FAULT_READ, DOS_FAULT_WRITE, DOS_FAULT_SYNC,
                        DOS_FAULT_RENAME})
    EXPECT_GT(failed_runs[op], 0) << fault_name(op) << " never made a run fail";
}

}  // namespace
