#pragma once
// The screen stage of the installation program.

// Title screen, windows and menus, the main-menu loop until "Save Setup" or "Abort" is
// chosen (settings.end_choice), then the closing picture: title and main menu left on the
// screen, every window hidden, the cursor shown at column 0 of row 19.
void inst_run_screens();

// Ends the window toolkit, restoring the video mode and rows found at start.
void inst_end_screens();
