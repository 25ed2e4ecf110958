// Configuration files that fuzzing found mishandled, kept as regression cases.
#include <gtest/gtest.h>

#include <string>

#include "install/cfg_file.h"
#include "install/cfg_settings.h"
#include "scratch_dir.h"

namespace {

using namespace std::string_literals;

// A NUL byte inside a line the program does not own once ended the copied text there:
// the rest of the line and its line end were lost, so the next line joined it and its
// setting was gone the next time the file was read.
TEST(CfgFuzzFound, NulBytesInACopiedLineKeepTheLineWhole) {
  ScratchDir dir;
  const std::string in = "% a comment\0with a NUL\r\nmen:u=1,\0\0,2\r\nbaud=9600\r\nport=3\r\n"s;
  write_bytes("qv.cfg", in);
  cfg_defaults(&settings);
  ASSERT_EQ(cfg_read("qv.cfg"), CFG_OK);
  ASSERT_EQ(cfg_write("qv.cfg"), CFG_OK);
  EXPECT_EQ(read_bytes("qv.cfg"), in);

  cfg_defaults(&settings);
  ASSERT_EQ(cfg_read("qv.cfg"), CFG_OK);
  EXPECT_EQ(settings.baud_hundreds, 96);
  EXPECT_EQ(settings.port, 3);
}

}  // namespace
