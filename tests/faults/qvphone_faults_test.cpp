// qvphone's load and save with each file operation failing in turn: it says why, its
// exit status says so, and the directory and the memo file are each old or new whole.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "dos/dosfault.h"
#include "fault_sweep.h"
#include "piped_child.h"
#include "programs/qvphone.h"
#include "scratch_dir.h"

namespace {

struct Outcome {
  int status;
  std::string printed;
  std::string errors;  // what it wrote on standard error
  std::string fon;
  std::string mem;
  std::string listing;
};

// Runs the program in a child process (it keeps module state and prints on standard
// output and standard error) with the answers on a pipe: sort by name, ascending, save.
Outcome run_qvphone(const ScratchDir& dir, const std::string& old_fon, const std::string& old_mem,
                    const FaultPoint* fault) {
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    std::filesystem::remove_all(entry.path());
  }
  write_bytes(dir.path("qv.fon"), old_fon);
  write_bytes(dir.path("qv.mem"), old_mem);
  PipedRun run = piped_run("1AS", [fault] {
    if (fault) dos_fault_set(fault->op, fault->count);
    int status = qvphone_sort_main("qv.fon");
    std::fflush(stdout);
    _exit(status);
  });
  return {run.status, run.out, run.err, read_bytes(dir.path("qv.fon")), read_bytes(dir.path("qv.mem")),
          folder_listing(dir.path())};
}

TEST(QvphoneFaults, EveryFileOperationFailingInTurnLosesNoFile) {
  ScratchDir dir;
  const std::string old_fon = read_bytes(std::string(QV_SOURCE_DIR) + "/examples/qv.fon");
  const std::string old_mem = read_bytes(std::string(QV_SOURCE_DIR) + "/examples/qv.mem");
  const Outcome clean = run_qvphone(dir, old_fon, old_mem, nullptr);
  ASSERT_EQ(clean.status, QVPHONE_EXIT_OK) << clean.printed;
  ASSERT_NE(clean.fon, old_fon);
  ASSERT_NE(clean.mem, old_mem);
  const long fon_size = static_cast<long>(old_fon.size());
  auto plan = fault_plan(6, byte_points({fon_size, static_cast<long>(old_mem.size())}),
                         byte_points({fon_size, static_cast<long>(clean.mem.size())}));

  int failed_runs[DOS_FAULT_REMOVE + 1] = {};
  for (const FaultPoint& point : plan) {
    SCOPED_TRACE(describe(point));
    Outcome r = run_qvphone(dir, old_fon, old_mem, &point);
    EXPECT_EQ(r.listing, "qv.fon qv.mem") << "a temporary file was left";
    EXPECT_EQ(r.printed.find("Cannot"), std::string::npos) << "a message on standard output";
    std::string fon = which(r.fon, old_fon, clean.fon);
    std::string mem = which(r.mem, old_mem, clean.mem);
    switch (r.status) {
      case QVPHONE_EXIT_OK:
        EXPECT_EQ(r.errors, "");
        EXPECT_EQ(fon, "new");
        // The seam fails a read-only open as ENOENT: a memo file that is not there has
        // no memos, and a save without memos leaves the memo file alone.
        EXPECT_EQ(mem, point.op == DOS_FAULT_OPEN ? mem : "new");
        break;
      case QVPHONE_EXIT_NO_DIRECTORY:
        // Nothing is saved when the directory or its memo file cannot be read whole.
        failed_runs[point.op]++;
        // Each message ends with the system's reason, which the fault chose.
        EXPECT_TRUE(r.errors.starts_with("Cannot open phone directory: qv.fon: ") ||
                    r.errors.starts_with("Cannot open memo file: qv.mem: "))
            << r.errors;
        EXPECT_EQ(fon, "old");
        EXPECT_EQ(mem, "old");
        break;
      case QVPHONE_EXIT_SAVE_FAILED: {
        failed_runs[point.op]++;
        bool directory_failed = r.errors.starts_with("Cannot save phone directory: qv.fon: ");
        EXPECT_TRUE(directory_failed || r.errors.starts_with("Cannot save memo file: qv.mem: ")) << r.errors;
        // The two files are saved together: a failure of either leaves both old.
        EXPECT_EQ(fon, "old");
        EXPECT_EQ(mem, "old");
        break;
      }
      default: ADD_FAILURE() << "exit status " << r.status << ": " << r.printed;
    }
  }
  for (DosFaultOp op : {DOS_FAULT_OPEN, DOS_FAULT_READ, DOS_FAULT_WRITE, DOS_FAULT_SYNC,
                        DOS_FAULT_RENAME}) {
    EXPECT_GT(failed_runs[op], 0) << fault_name(op) << " never made a run fail";
  }
}

}  // namespace
