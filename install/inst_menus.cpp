/*
 * Holds the menu and window handles of the installation screens, the item tables the menus show,
 * and the code that creates the windows. inst_create_windows must run before a handle is used:
 * until then each is 0, the number create_colour_name_window passes for the whole screen. The
 * menus are made from the MENUS table, which gives place, size and title only; the item tables
 * stand apart from it, so a line added to one needs the height in the other raised too. The third
 * member of an item is the value that stands for the choice.
 */
#include "install/inst_menus.h"

#include "install/cfg_settings.h"
#include "screen/win.h"

int16_t pattern_window, marker_window, colour_name_window;
int16_t main_menu;
int16_t com_menu, display_menu, pointer_menu;
int16_t menubar_menu, menu_menu, help_menu, dial_menu, terminal_menu, transfer_menu;
int16_t edit_menu, view_menu, back_menu, macro_menu, option_menu, end_menu;
int16_t port_menu, baud_menu, parity_menu, data_menu, stop_menu, prefix_menu;
int16_t protocol_menu, videotype_menu, videoheight_menu, mousetype_menu, mouseport_menu;

// Closes each item table. The tables carry no count, so one without this entry would have no mark
// of its end.
constexpr MenuItem END = {0, nullptr, 0};

// The texts are padded to 16 characters, two less than the menu's width of 18 in MENUS. The
// language keeps a const table private to this file unless an extern declaration comes first, so
// one used elsewhere needs its declaration in the included header.
const MenuItem main_items[] = {
    {0, "COM Parameter   ", 1}, {0, "Display         ", 2}, {0, "Mouse           ", 3},
    {0, "Menu Bar        ", 4}, {0, "Menu            ", 5}, {0, "Help Window     ", 6},
    {0, "Dial Window     ", 7}, {0, "Terminal Window ", 8}, {0, "Transfer Window ", 9},
    {0, "Edit Window     ", 10}, {0, "View Window     ", 11}, {0, "Back Window     ", 12},
    {0, "Macro Window    ", 13}, {0, "Option Dialog   ", 14}, {0, "End Installation", 15},
    END,
};

const MenuItem end_items[] = {{0, "Save Setup", END_SAVE}, {0, "Abort     ", END_ABORT}, END};

// Writable, unlike the literals in the tables: the item holds a pointer to this buffer, so text
// changed in place shows through the const table. The room is fixed by the initializer, here 14
// characters and the terminator; a longer text would overrun it.
char scroll_bar_text[] = "Scroll Bar    ";
char acceleration_text[] = "Acceleration    ";

// The values are the setting codes themselves, so a chosen line names its setting without a
// lookup.
const MenuItem com_items[] = {
    {0, "COM Port   ", CFG_PORT},     {0, "Baud Rate  ", CFG_BAUD},
    {0, "Parity     ", CFG_PARITY},   {0, "Data Bits  ", CFG_DATA},
    {0, "Stop Bits  ", CFG_STOP},     {0, "Dial Prefix", CFG_PREFIX},
    {0, "Protocol   ", CFG_PROTOCOL}, END,
};
const MenuItem display_items[] = {
    {0, "Video Type    ", CFG_VIDEOTYPE},
    {0, "Video Height  ", CFG_VIDEOHEIGHT},
    {0, scroll_bar_text, CFG_SCROLLBAR},
    END,
};
const MenuItem pointer_items[] = {
    {0, "Mouse Type      ", CFG_MOUSETYPE},
    {0, "Mouse Port      ", CFG_MOUSEPORT},
    {0, acceleration_text, CFG_MOUSEACC},
    END,
};

// The texts are pointed at the settings' dial prefixes when the screens start.
MenuItem prefix_items[] = {{0, "", 1}, {0, "", 2}, {0, "", 3}, {0, "", 4}, END};
const MenuItem videotype_items[] = {
    {0, "Default      ", 1}, {0, "Color        ", 2}, {0, "Black & White", 3}, END,
};
// The value is the number of screen lines itself, which is why the values jump from 32 to 35, 43
// and 50.
const MenuItem videoheight_items[] = {
    {0, "25 Standard", 25}, {0, "26 CGA,EGA ", 26}, {0, "27 CGA     ", 27},
    {0, "28 CGA     ", 28}, {0, "29 CGA     ", 29}, {0, "30 CGA     ", 30},
    {0, "31 CGA     ", 31}, {0, "32 CGA     ", 32}, {0, "35 EGA     ", 35},
    {0, "43 EGA     ", 43}, {0, "50 VGA     ", 50}, END,
};
// A value of 0 cannot be chosen, so "None" carries 3.
const MenuItem mousetype_items[] = {
    {0, "None        ", 3}, {0, "Mouse System", 1}, {0, "MS Mouse    ", 2}, END,
};
// "None" carries 3 here for the same reason as in mousetype_items.
const MenuItem mouseport_items[] = {{0, "None ", 3}, {0, "COM 1", 1}, {0, "COM 2", 2}, END};

// One buffer for each window with a zoom line, so that their texts can differ. Each is as long as
// the other texts of its menu: 16 characters for Dial, 11 for Terminal and Macro, 13 for the rest.
char dial_zoom_text[] = "Zoom            ";
char terminal_zoom_text[] = "Zoom       ";
char edit_zoom_text[] = "Zoom         ";
char view_zoom_text[] = "Zoom         ";
char back_zoom_text[] = "Zoom         ";
char macro_zoom_text[] = "Zoom       ";

const MenuItem menubar_items[] = {
    {0, "Normal Text  ", ITEM_NORMAL_TEXT}, {0, "Selection Bar", ITEM_SELECTION_BAR}, END,
};
const MenuItem menu_items[] = {
    {0, "Normal Text  ", ITEM_NORMAL_TEXT},
    {0, "Border       ", ITEM_BORDER},
    {0, "Selection Bar", ITEM_SELECTION_BAR},
    END,
};
const MenuItem help_items[] = {
    {0, "Normal Text  ", ITEM_NORMAL_TEXT},   {0, "Border       ", ITEM_BORDER},
    {0, "Status Line  ", ITEM_STATUS_LINE},   {0, "Error Message", ITEM_ERROR_MESSAGE},
    END,
};
const MenuItem dial_items[] = {
    {0, "Normal Text     ", ITEM_NORMAL_TEXT}, {0, "Border          ", ITEM_BORDER},
    {0, "Highlighted Text", ITEM_HIGHLIGHT},   {0, dial_zoom_text, ITEM_ZOOM},
    END,
};
const MenuItem terminal_items[] = {
    {0, "Normal Text", ITEM_NORMAL_TEXT},
    {0, "Border     ", ITEM_BORDER},
    {0, terminal_zoom_text, ITEM_ZOOM},
    END,
};
const MenuItem transfer_items[] = {
    {0, "Normal Text", ITEM_NORMAL_TEXT}, {0, "Border     ", ITEM_BORDER}, END,
};

// The whole list including END, so nothing may follow it in an initializer. Only the zoom buffer
// differs between the three windows.
#define EDIT_LIKE_ITEMS(zoom_text)                                                  \
  {0, "Normal Text  ", ITEM_NORMAL_TEXT}, {0, "Border       ", ITEM_BORDER},        \
      {0, "Marked Text  ", ITEM_HIGHLIGHT}, {0, "Status Line  ", ITEM_STATUS_LINE}, \
      {0, "Error Message", ITEM_ERROR_MESSAGE}, {0, zoom_text, ITEM_ZOOM}, END

const MenuItem edit_items[] = {EDIT_LIKE_ITEMS(edit_zoom_text)};
const MenuItem view_items[] = {EDIT_LIKE_ITEMS(view_zoom_text)};
const MenuItem back_items[] = {EDIT_LIKE_ITEMS(back_zoom_text)};
#undef EDIT_LIKE_ITEMS

const MenuItem macro_items[] = {
    {0, "Normal Text", ITEM_NORMAL_TEXT},
    {0, "Border     ", ITEM_BORDER},
    {0, macro_zoom_text, ITEM_ZOOM},
    END,
};
const MenuItem option_items[] = {
    {0, "Normal Text", ITEM_NORMAL_TEXT},
    {0, "Border     ", ITEM_BORDER},
    {0, "Option Text", ITEM_OPTION_TEXT},
    END,
};

namespace {

constexpr int16_t PLAIN_ATTR = 7;
// 16 * 7 + 0, black on light grey: PLAIN_ATTR with its two colours exchanged.
constexpr int16_t BAR_ATTR = 112;

// A grid of 16 text colours down and 8 backgrounds across, three columns a cell. 8 * 3 + 2 gives
// the width of 26 and 16 + 2 the height of 18; the blank margin left all round has room for the
// marker's frame at the outermost cells.
void create_pattern_window() {
  pattern_window = win_create(28, 5, 26, 18, PLAIN_ATTR, PLAIN_ATTR);
  win_set_title(pattern_window, " Color Pattern ");
  win_set_frame(pattern_window, DEFAULT_FRAME);
  for (int16_t f = 0; f < 16; ++f) {
    for (int16_t b = 0; b < 8; ++b) {
      win_goto(pattern_window, static_cast<int16_t>(3 * b + 1), static_cast<int16_t>(f + 1));
      // Background 1 with text colour 14 gives 16 * 1 + 14 = 30, yellow on blue, at column 4, row
      // 15. The highest is 16 * 7 + 15 = 127, so the blink bit, 128, stays clear.
      win_puts_attr(pattern_window, static_cast<int16_t>(16 * b + f), " x ");
    }
  }
}

// Starts around the grid's first cell: a position counts from the frame's corner, so the inside
// begins at column 30, row 7, where the pattern window at 28, 5 has its cell for attribute 0.
// Moving one window means moving the other.
void create_marker_window() {
  marker_window = win_create_virtual(29, 6, 3, 1, PLAIN_ATTR, PLAIN_ATTR, 4, 1);
  win_set_frame(marker_window, DEFAULT_FRAME);
  win_cursor(marker_window, 0);
}

// The line naming the colour under the marker: over the grid's columns, in the row below
// the Color Pattern window, or the row above it when the window reaches the bottom row, so
// that it covers no frame; no frame and no cursor of its own. Made last, so that the
// menus keep their window numbers.
void create_colour_name_window() {
  int16_t col = 0, row = 0, width = 0, height = 0, screen_cols = 0, screen_rows = 0;
  win_get_pos(pattern_window, &col, &row);
  win_get_size(pattern_window, &width, &height);
  win_get_size(0, &screen_cols, &screen_rows);
  // The 2 is the frame's top and bottom rows. From row 5 with height 18 this is row 25: free on a
  // 43-line screen, but past the end of a 25-line one, whose last row is 24, so the name goes to
  // row 4.
  int16_t below = static_cast<int16_t>(row + height + 2);
  int16_t name_row = below < screen_rows ? below : static_cast<int16_t>(row - 1);
  colour_name_window =
      win_create(col, name_row, static_cast<int16_t>(screen_cols - col), 1, PLAIN_ATTR, 0);
  win_cursor(colour_name_window, 0);
}

struct MenuPlace {
  int16_t* menu;
  int16_t col, row, width, height;
  const char* title;
};

// A submenu's row is 3 plus its value in main_items: Dial Window, 7, opens at row 10. The value
// menus step down in the same way beside their own submenu, except protocol_menu: at row 12 its
// twelve lines and frame would run past a 25-line screen, so it stands at 10.
const MenuPlace MENUS[] = {
    {&main_menu, 2, 2, 18, 15, " Main Menu "},
    {&com_menu, 10, 4, 13, 7, " COM Para "},
    {&display_menu, 10, 5, 16, 3, " Display "},
    {&pointer_menu, 10, 6, 18, 3, " Mouse "},
    {&menubar_menu, 10, 7, 15, 2, " Menu Bar "},
    {&menu_menu, 10, 8, 15, 3, " Menu "},
    {&help_menu, 10, 9, 15, 4, " Help "},
    {&dial_menu, 10, 10, 18, 4, " Dial "},
    {&terminal_menu, 10, 11, 13, 3, " Terminal "},
    {&transfer_menu, 10, 12, 13, 2, " Transfer "},
    {&edit_menu, 10, 13, 15, 6, " Edit "},
    {&view_menu, 10, 14, 15, 6, " View "},
    {&back_menu, 10, 15, 15, 6, " Back "},
    {&macro_menu, 10, 16, 13, 3, " Macro "},
    {&option_menu, 10, 17, 13, 3, " Option "},
    {&end_menu, 10, 18, 13, 2, " End "},
    {&port_menu, 20, 6, 7, 8, nullptr},
    {&baud_menu, 20, 7, 8, 9, nullptr},
    {&parity_menu, 20, 8, 6, 3, nullptr},
    {&data_menu, 20, 9, 5, 2, nullptr},
    {&stop_menu, 20, 10, 5, 2, nullptr},
    {&prefix_menu, 20, 11, 22, 4, nullptr},
    {&protocol_menu, 20, 10, 16, 12, nullptr},
    {&videotype_menu, 20, 7, 15, 3, nullptr},
    {&videoheight_menu, 20, 8, 13, 11, nullptr},
    {&mousetype_menu, 20, 8, 14, 3, nullptr},
    {&mouseport_menu, 20, 9, 7, 3, nullptr},
};

}  // namespace

// The pattern window has to exist before the colour name window, which is placed from its position
// and size, and menu_init comes before the first menu_create. The menus are created in the order
// of MENUS.
void inst_create_windows() {
  create_pattern_window();
  create_marker_window();
  menu_init();
  for (const MenuPlace& m : MENUS) {
    *m.menu = menu_create(MENU_SCROLLING, m.col, m.row, m.width, m.height, PLAIN_ATTR,
                          PLAIN_ATTR, BAR_ATTR, DEFAULT_FRAME);
    if (m.title) menu_set_title(*m.menu, m.title);
  }
  create_colour_name_window();
}
