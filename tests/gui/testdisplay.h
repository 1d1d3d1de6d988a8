#ifndef TESTS_GUI_TESTDISPLAY_H
#define TESTS_GUI_TESTDISPLAY_H

// Makes sure the window tests have a display: the one in DISPLAY (when set) if it answers within a few
// seconds, else a private Xvfb started here (and stopped by StopPrivateDisplay). False when
// neither can be had. When TARVELA_TEST_WM names a window manager (openbox), a private Xvfb runs
// it, so the windows meet one as on a desktop. A connection to the display is held until
// ReleaseDisplay, to be called once the toolkit has started: a server left without clients
// resets and turns clients away meanwhile.
bool EnsureDisplay();
void ReleaseDisplay();
void StopPrivateDisplay();

#endif
