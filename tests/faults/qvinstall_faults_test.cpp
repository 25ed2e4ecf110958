// qvinstall's save with each file operation failing in turn: the program says why, ends
// with status 1, and each file is its old self or its new self whole; a configuration
// that was not written leaves the phone directory alone.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "dos/dosfault.h"
#include "fault_sweep.h"
#include "inst_fixture.h"
#include "install/cfg_file.h"
#include "install/inst_main.h"
#include "scratch_dir.h"

namespace {

const std::string CONFIG =
    "% modem\r\n"
    "  Baud = 2400   % speed\r\n"
    "Port=1\r\n"
    "Hangup=\"+++\"\r\n";

// COM Parameter, Baud Rate, 2400 -> 9600, back to the main menu, Save Setup.
std::vector<int> save_keys() {
  return main_item(0) + std::vector<int>{K_DOWN, K_ENTER, K_DOWN, K_DOWN, K_ENTER, K_ESC} +
         finish(true);
}

struct Outcome {
  int status;
  std::string printed;  // standard output: nothing but the screens
  std::string told;     // standard error: the failures and the notes
  std::string cfg;
  std::string fon;
  std::string listing;
};

class QvinstallFaults : public InstallTest {
 protected:
  void SetUp() override {
    InstallTest::SetUp();
    unsetenv("QVCFG");
    old_fon = read_bytes(std::string(QV_SOURCE_DIR) + "/examples/qv.fon");
  }
  void TearDown() override {
    dos_fault_clear();
    InstallTest::TearDown();
  }

  // One run on fresh copies of the old files, with the fault armed from the start.
  Outcome run(const FaultPoint* fault, bool with_directory = true) {
    InstallTest::TearDown();
    InstallTest::SetUp();
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
      std::filesystem::remove_all(entry.path());
    }
    write_bytes("qv.cfg", CONFIG);
    if (with_directory) write_bytes("qv.fon", old_fon);
    keys(save_keys());
    const char* argv[] = {"qvinstall", nullptr};
    if (fault) dos_fault_set(fault->op, fault->count);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();  // the failures, and the note of a save
    int status = inst_main(1, const_cast<char**>(argv));
    std::string told = testing::internal::GetCapturedStderr();
    std::string printed = testing::internal::GetCapturedStdout();
    dos_fault_clear();
    return {status, printed, told, read_bytes("qv.cfg"), read_bytes("qv.fon"),
            folder_listing(dir.path())};
  }

  ScratchDir dir;
  std::string old_fon;
};

TEST_F(QvinstallFaults, EveryFileOperationFailingInTurnLosesNoFile) {
  const Outcome clean = run(nullptr);
  ASSERT_EQ(clean.status, 0) << clean.printed;
  ASSERT_NE(clean.cfg, CONFIG);
  ASSERT_NE(clean.fon, old_fon);
  // The seam fails a read-only open as ENOENT, which says the directory is missing: a
  // new directory of empty entries is then the right result.
  const Outcome fresh = run(nullptr, false);
  ASSERT_EQ(fresh.status, 0) << fresh.printed;
  const long cfg_size = static_cast<long>(CONFIG.size());
  const long fon_size = static_cast<long>(old_fon.size());
  // Reads: the configuration at start and again on the save, then the directory.
  // Writes: the new configuration, then the new directory.
  auto plan = fault_plan(6, byte_points({cfg_size, cfg_size, fon_size}),
                         byte_points({static_cast<long>(clean.cfg.size()), fon_size}));

  int failed_runs[DOS_FAULT_REMOVE + 1] = {};
  for (const FaultPoint& point : plan) {
    SCOPED_TRACE(describe(point));
    Outcome r = run(&point);
    EXPECT_EQ(r.listing, "qv.cfg qv.fon") << "a temporary file was left";
    std::string cfg = which(r.cfg, CONFIG, clean.cfg);
    std::string fon = which(r.fon, old_fon, clean.fon);
    if (r.status == 0) {
      EXPECT_EQ(r.printed, "");
      EXPECT_EQ(cfg, "new");
      if (point.op == DOS_FAULT_OPEN && r.fon == fresh.fon) continue;
      EXPECT_EQ(fon, "new");
      continue;
    }
    failed_runs[point.op]++;
    EXPECT_EQ(r.printed, "");
    EXPECT_EQ(r.status, 1);
    bool cannot = r.told.rfind("Cannot ", 0) == 0 || r.told.rfind("qvinstall: cannot save ", 0) == 0;
    EXPECT_TRUE(cannot) << r.told;
    // Only a failing directory, after the configuration was written, says that it was.
    bool cfg_failed = r.told.find("qv.cfg was saved") == std::string::npos;
    EXPECT_TRUE(cfg_failed || r.told.find("Cannot create phone directory: qv.fon: ") == 0) << r.told;
    EXPECT_TRUE(!cfg_failed || r.told.find("qv.cfg") != std::string::npos) << r.told;
    EXPECT_EQ(r.told.back(), '\n');
    // The configuration is written first; the directory only after it.
    EXPECT_EQ(cfg, cfg_failed ? "old" : "new");
    EXPECT_EQ(fon, "old");
  }
  // Every kind of operation a save needs broke it at some point of the plan.
  for (DosFaultOp op : {DOS_FAULT_OPEN, DOS_FAULT_READ, DOS_FAULT_WRITE, DOS_FAULT_SYNC,
                        DOS_FAULT_RENAME}) {
    EXPECT_GT(failed_runs[op], 0) << fault_name(op) << " never made a save fail";
  }
}

// Read failing part way through the configuration at start: the settings after it would
// keep their defaults and a save would write them over the file, so the file counts as
// unreadable.
TEST(CfgReadFaults, AFileThatFailsPartWayIsNotTakenAsRead) {
  ScratchDir dir;
  write_bytes("qv.cfg", CONFIG);
  cfg_defaults(&settings);
  dos_fault_set(DOS_FAULT_READ, static_cast<long>(CONFIG.size() / 2));
  testing::internal::CaptureStderr();
  int result = cfg_read("qv.cfg");
  std::string printed = testing::internal::GetCapturedStderr();
  dos_fault_clear();
  EXPECT_EQ(result, CFG_FAILED);
  EXPECT_EQ(printed, "Cannot open configuration file: qv.cfg: Input/output error\n");
}

}  // namespace
