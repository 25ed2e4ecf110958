// qvinstall: edits qv.cfg on its own screens and stamps the line settings into qv.fon.
#include "install/inst_main.h"
#include "install/inst_platform.h"
#include "pc/pc.h"

int main(int argc, char** argv) {
  pc_start();
  inst_platform_use_terminal();
  return inst_main(argc, argv);
}
