#ifndef TESTS_GUI_TESTDISPLAY_H
#define TESTS_GUI_TESTDISPLAY_H

// Makes sure the window tests have a display: the one in DISPLAY (when set) if it answers within a few
// seconds, else a private Xvfb started here (and stopped by StopPrivateDisplay). False when
// neither can be had. With TARVELA_TEST_WM=openbox a private Xvfb runs a WindowManager for all
// the tests, so the windows meet one as on a desktop. A connection to the display is held until
// ReleaseDisplay, to be called once the toolkit has started: a server left without clients
// resets and turns clients away meanwhile.
bool EnsureDisplay();
void ReleaseDisplay();
void StopPrivateDisplay();

// openbox managing the display of the tests for as long as this lives: a desktop as a user has
// one. Running() is false when it could not be started. Where the display already runs the one
// TARVELA_TEST_WM asked for, this is that one.
class WindowManager
{
public:
    WindowManager();
    ~WindowManager();
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;
    bool Running() const;

private:
    int m_pid;
};

#endif
