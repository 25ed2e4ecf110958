// qvinstall --set and the menus: the same change gives the same bytes in both files.
#include <string>
#include <vector>

#include "inst_fixture.h"
#include "install/inst_main.h"
#include "scratch_dir.h"
#include "tests/programs/run_program.h"

namespace {

class SetAndMenus : public InstallTest {
 protected:
  void SetUp() override {
    InstallTest::SetUp();
    unsetenv("QVCFG");
  }
  // The sample in a folder of its own, saved after the keys on the screens.
  void save_on_the_screens(const std::vector<int>& k) {
    std::string config = sample("qv.cfg");
    write_bytes(menus.path("qv.cfg"), config);
    keys(k + finish(true));
    const char* argv[] = {"qvinstall", "qv.cfg", nullptr};
    std::filesystem::current_path(menus.path());
    testing::internal::CaptureStdout();
    EXPECT_EQ(inst_main(2, const_cast<char**>(argv)), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_NE(read_bytes(menus.path("qv.cfg")), config) << "the keys changed nothing";
  }
  void expect_same_with(const std::vector<std::string>& words) {
    write_bytes(script.path("qv.cfg"), sample("qv.cfg"));
    std::vector<std::string> args;
    for (const std::string& w : words) args.insert(args.end(), {"--set", w});
    ProgramRun r = run_program("qvinstall", args, "", script.path());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(read_bytes(script.path("qv.cfg")), read_bytes(menus.path("qv.cfg")));
    EXPECT_EQ(read_bytes(script.path("qv.fon")), read_bytes(menus.path("qv.fon")));
    EXPECT_EQ(folder_listing(script.path()), "qv.cfg qv.fon");
  }
  static std::string sample(const char* name) {
    return read_bytes(std::string(QV_SOURCE_DIR) + "/examples/" + name);
  }
  ScratchDir script;
  ScratchDir menus;  // made last: the current folder while the screens run
};

TEST_F(SetAndMenus, BaudAndParityGiveTheSameFiles) {
  // COM Parameter; Baud Rate: 19200 up to 9600; Parity: None down to Even.
  save_on_the_screens(main_item(0) + std::vector<int>{K_DOWN, K_ENTER, K_UP, K_ENTER, K_DOWN,
                                                      K_ENTER, K_DOWN, K_DOWN, K_ENTER, K_ESC});
  expect_same_with({"Baud=9600", "Parity=E"});
}

TEST_F(SetAndMenus, DisplayAndColoursGiveTheSameFiles) {
  // Display: Video Height 25 to the last, 50; Scroll Bar off. Edit Window: Marked Text
  // 0x20 right and down to 0x31; Zoom off.
  save_on_the_screens(main_item(1) + std::vector<int>{K_DOWN, K_ENTER, K_END, K_ENTER, K_DOWN,
                                                      K_ENTER, K_ESC} +
                      main_item(9) + std::vector<int>{K_DOWN, K_DOWN, K_ENTER, K_RIGHT, K_DOWN,
                                                      K_ENTER, K_END, K_ENTER, K_ESC});
  expect_same_with({"videoheight=50", "ScrollBar=Off", "Edit=1,2,72,/2,10,2,49,23,79,Off"});
}

}  // namespace
