#pragma once
// A question put to the user as a small menu in the middle of the screen: the question
// in the frame's title, one answer a row under a bar as wide as the box, and the bar
// first on the answer the caller names (for a question whose other answers throw
// something away, the one that loses nothing, so that Enter is as safe as Esc).
#include <cstdint>

#include "menu/menu.h"

// The widest box and the most answers a question can have.
constexpr int16_t MENU_ASK_WIDTH = 60;
constexpr int16_t MENU_ASK_ANSWERS = 8;

// A hidden menu window that every question can be put on; 0 when it cannot be made.
int16_t menu_ask_create(int16_t normal_attr, int16_t bar_attr);
// Puts the question on menu (made by menu_ask_create): the box fitted to the title and
// the longest answer and centred on the screen, the bar first on answer `start` (an
// index). The value of the answer chosen (Enter, its hot key, a click on it), or 0
// after Esc; at most MENU_ASK_ANSWERS answers are offered.
int16_t menu_ask(int16_t menu, const MenuItem* answers, const char* title, int16_t start);
