// The adapter's I/O ports: CRTC index and data, mode control and status.
#include "pc/pcport.h"

#include "pc/pc_machine.h"

// Emulates four adapter ports on state kept in pc_machine. A CRTC register takes two steps: its
// number goes to the index port, then the data port reads or writes the register selected. This
// function gives each port its write counter; its -1 for other ports makes pc_outb drop the write
// and pc_port_writes answer 0.
static int write_slot(uint16_t port) {
  switch (port) {
    case PC_PORT_CRTC_INDEX: return 0;
    case PC_PORT_CRTC_DATA: return 1;
    case PC_PORT_MODE_CONTROL: return 2;
    case PC_PORT_STATUS: return 3;
    default: return -1;
  }
}

uint8_t pc_inb(uint16_t port) {
  switch (port) {
    case PC_PORT_CRTC_INDEX: return pc_machine.crtc_index;
    case PC_PORT_CRTC_DATA: return pc_machine.crtc[pc_machine.crtc_index % PC_CRTC_REGS];
    case PC_PORT_MODE_CONTROL: return pc_machine.mode_control;
    case PC_PORT_STATUS: {
      // Alternate between outside and inside a retrace, so that every wait ends.
      long n = pc_machine.status_reads++;
      return (n & 1) ? (PC_STATUS_HRETRACE | PC_STATUS_VRETRACE) : 0x00;
    }
    default: return 0xFF;
  }
}

void pc_outb(uint16_t port, uint8_t value) {
  int slot = write_slot(port);
  if (slot < 0) return;
  // A write to the status port is counted here but changes nothing else.
  ++pc_machine.port_writes[slot];
  if (port == PC_PORT_CRTC_INDEX) pc_machine.crtc_index = value;
  // The index is stored as written and reduced only on use: with 32 registers, index 38 reaches
  // register 6.
  if (port == PC_PORT_CRTC_DATA) pc_machine.crtc[pc_machine.crtc_index % PC_CRTC_REGS] = value;
  if (port == PC_PORT_MODE_CONTROL) pc_machine.mode_control = value;
}

uint8_t pc_crtc_reg(int index) { return pc_machine.crtc[index & (PC_CRTC_REGS - 1)]; }
uint8_t pc_mode_control() { return pc_machine.mode_control; }
long pc_status_reads() { return pc_machine.status_reads; }
long pc_port_writes(uint16_t port) {
  int slot = write_slot(port);
  return slot < 0 ? 0 : pc_machine.port_writes[slot];
}
