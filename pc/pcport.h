#pragma once
// I/O ports of the virtual adapter.
//
// 3D4h CRTC index, 3D5h CRTC data (32 registers kept; register 6 sets the rows a CGA
// displays), 3D8h CGA mode control (kept; bit 3 display enable, bit 5 blink), 3DAh
// status. The status port answers on every adapter and alternates on each read between
// "no retrace" (00h) and "horizontal and vertical retrace" (09h), beginning with
// "no retrace" after reset: a wait for the next retrace (until bit clear, then until
// set) therefore takes exactly two reads, and every wait loop ends.
// Other ports read as FFh and ignore writes.
#include <cstdint>

constexpr uint16_t PC_PORT_CRTC_INDEX = 0x3D4;
constexpr uint16_t PC_PORT_CRTC_DATA = 0x3D5;
constexpr uint16_t PC_PORT_MODE_CONTROL = 0x3D8;
constexpr uint16_t PC_PORT_STATUS = 0x3DA;
constexpr uint8_t PC_STATUS_HRETRACE = 0x01;
constexpr uint8_t PC_STATUS_VRETRACE = 0x08;

uint8_t pc_inb(uint16_t port);
void pc_outb(uint16_t port, uint8_t value);

// Test access.
uint8_t pc_crtc_reg(int index);      // CRTC register 0..31
uint8_t pc_mode_control();           // last value of the mode control register
long pc_status_reads();              // reads of 3DAh since reset
long pc_port_writes(uint16_t port);  // writes to one of the four ports since reset
