// Every value a value menu offers reads back as itself: choose an item, save, start
// again, and the menu opens on the same item (Enter there keeps the same setting).
#include "inst_fixture.h"
#include "install/cfg_file.h"
#include "install/inst_menus.h"
#include "install/inst_sections.h"
#include "scratch_dir.h"

namespace {

struct ValueMenu {
  const char* name;
  void (*picker)();
  const MenuItem* items;
  int16_t Settings::*field;
  void (*setup)();  // what the menu needs to change anything, or null
};

// A file in which every setting of a value menu has its line.
const char* const EVERY_KEY =
    "port=1\r\nbaud=1200\r\nparity=n\r\ndata=8\r\nstop=1\r\nprefix=1\r\nprotocol=s\r\n"
    "videotype=default\r\nvideoheight=26\r\nmousetype=none\r\nmouseport=2\r\n";

const ValueMenu MENUS[] = {
    {"port", inst_pick_port, port_items, &Settings::port, nullptr},
    {"baud", inst_pick_baud, baud_items, &Settings::baud_hundreds, nullptr},
    {"parity", inst_pick_parity, parity_items, &Settings::parity, nullptr},
    {"data bits", inst_pick_data, data_items, &Settings::data_bits, nullptr},
    {"stop bits", inst_pick_stop, stop_items, &Settings::stop_bits, nullptr},
    {"prefix", inst_pick_prefix, prefix_items, &Settings::prefix, nullptr},
    {"protocol", inst_pick_protocol, protocol_items, &Settings::protocol, nullptr},
    {"video type", inst_pick_videotype, videotype_items, &Settings::display_type, nullptr},
    {"video height", inst_pick_videoheight, videoheight_items, &Settings::display_rows, nullptr},
    {"mouse type", inst_pick_mousetype, mousetype_items, &Settings::pointer_type, nullptr},
    {"mouse port", inst_pick_mouseport, mouseport_items, &Settings::pointer_port,
     [] { settings.pointer_type = 1; settings.port = 3; }},
};

class RoundTrip : public InstallTest {
 protected:
  ScratchDir dir;
};

TEST_F(RoundTrip, EveryItemOfEveryValueMenuComesBack) {
  windows();
  for (const ValueMenu& m : MENUS) {
    for (int i = 0; m.items[i].text; ++i) {
      SCOPED_TRACE(std::string(m.name) + ", item " + m.items[i].text);
      write_bytes("qv.cfg", EVERY_KEY);
      cfg_defaults(&settings);
      ASSERT_EQ(cfg_read("qv.cfg"), CFG_OK);
      if (m.setup) m.setup();
      std::vector<int> choose = {K_HOME};
      choose.insert(choose.end(), i, K_DOWN);
      choose.push_back(K_ENTER);
      keys(choose);
      m.picker();
      int16_t chosen = settings.*m.field;
      ASSERT_EQ(cfg_write("qv.cfg"), CFG_OK);

      cfg_defaults(&settings);
      ASSERT_EQ(cfg_read("qv.cfg"), CFG_OK);
      EXPECT_EQ(settings.*m.field, chosen) << "read back";
      keys({K_ENTER});  // the item the menu opens on
      m.picker();
      EXPECT_EQ(settings.*m.field, chosen) << "the menu opened on another item";
      EXPECT_EQ(pc_keys_pending(), 0);
    }
  }
}

}  // namespace
