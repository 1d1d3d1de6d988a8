#ifndef TESTS_GUI_GUITEST_H
#define TESTS_GUI_GUITEST_H

#include <functional>
#include <gtest/gtest.h>
#include <wx/colour.h>
#include <wx/image.h>
#include <wx/string.h>

#include <vector>
#include <wx/window.h>

class wxDialog;
class wxTopLevelWindow;
class wxTextCtrl;

// Runs the event loop until done() holds or timeoutMs pass; returns done().
bool WaitFor(const std::function<bool()>& done, int timeoutMs = 5000);
// Runs the event loop for ms milliseconds.
void RunEvents(int ms);

// Answers for the file, message and text-entry dialogs, which are never shown: the next one of
// each kind takes the answer queued for it; one without a queued answer fails the test. The
// answer wxID_NONE shows that one for real.
void AnswerNextFileDialog(int result, const wxString& path = wxString());
void AnswerNextMessageDialog(int result);
void AnswerNextTextDialog(int result, const wxString& value = wxString());
// The text of the last message dialog that was answered, and the window that owned it.
wxString LastMessage();
wxWindow* LastMessageOwner();

// The colour of the first line of a rich text control that reads line; invalid when none does.
wxColour LineColour(wxTextCtrl* text, const wxString& line);

// A click on a button, as the user makes it.
void Click(wxWindow* button);

// A key typed on the keyboard (modifiers: wxMOD_CONTROL and the like) while window has the focus.
// It goes through the display as a user's key does, so it reaches the program as GTK delivers it.
void PressKey(wxWindow* window, int key, int modifiers = 0);

// A key typed while dialog is the active window: it goes to the window with the focus inside
// it, or else to its first button, or else to the dialog itself.
void PressKeyIn(wxDialog& dialog, int key);

// What the last file dialog asked, as its user saw it.
struct FileDialogSeen
{
    wxString title, wildcard, directory, filename;
    long style = 0;
};
FileDialogSeen LastFileDialog();

// Runs act once ready() holds, looking every few milliseconds while the event loop runs. Given a
// failure, it gives up after ten seconds with that failure.
void WhenReady(const std::function<bool()>& ready, const std::function<void()>& act,
               const char* failure = nullptr);

// Whether the toolkit has shown window: its show event, where a dialog starts its work, has come.
// Under a window manager the toolkit shows a new window only once the manager has told it the
// size of the window's frame, some time after Show() or ShowModal(); a user acts on a window
// once it is on the screen, and so do the tests.
bool ShownByToolkit(wxWindow* window);

// The next of the program's own dialogs to run modally runs act inside its modal loop, once the
// toolkit has shown it; act must end the dialog (a click on one of its buttons).
void WhileNextDialogRuns(const std::function<void(wxDialog&)>& act);

// Runs act inside the modal loop of dialog once the toolkit has shown it; called before its
// ShowModal.
void OnceShown(wxDialog& dialog, const std::function<void(wxDialog&)>& act);

// Maps the window of a dialog that has ended again, as a window manager does that maps a window
// only after the program has shown and already hidden it (a loaded desktop). True once the
// toolkit has taken it for shown again.
bool MapLate(wxWindow* window);

// The next question of the program ("Sí" or "No") is answered with a click on the button of id
// answer (wxID_YES or wxID_NO).
void AnswerNextQuestion(int answer);

// The modal dialog whose loop runs now: the newest one; NULL when none runs.
wxDialog* InnermostModal();

// Inside dialog's modal loop: show makes dialog show a message box, which is shown for real. The
// box must be transient for dialog and, once the display has placed it, centred on it within
// 3 px; it is then answered with OK.
void ExpectBoxCentredOn(wxDialog& dialog, const std::function<void()>& show);

// The code with which the last of the program's own dialogs ended its modal run; -1 before any.
int LastDialogResult();

// What window shows on the screen now, after pending drawing.
wxImage GrabWindow(wxWindow* window);

// Saves what window shows as a PNG among the test artefacts of the build.
void SaveScreenshot(wxWindow* window, const wxString& name);

// Where a top-level window lies on the screen with its window manager's frame, as the display
// has it (wxWidgets' own reckoning may be off by the frame).
wxRect ScreenFrame(wxWindow* window);

// What a user dragging the window's border to nothing gets: the window's own minimum. Fails the
// test when a resizable window does not get there.
void Shrink(wxWindow* window);

// Once the window manager, if any, has had its say: its client area stays put on the screen.
// Where that client area lies, as the display reports it.
wxPoint SettledClientOrigin(wxTopLevelWindow* window);

// The windows of a kind inside window, at any depth, in the order they were made.
template <class C>
std::vector<C*> Controls(wxWindow* window)
{
    std::vector<C*> found;
    for (wxWindow* child : window->GetChildren()) {
        if (C* control = dynamic_cast<C*>(child))
            found.push_back(control);
        const std::vector<C*> inner = Controls<C>(child);
        found.insert(found.end(), inner.begin(), inner.end());
    }
    return found;
}

// Each test runs in a fresh empty folder, with a configuration of its own there.
class GuiTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    wxString m_folder;

private:
    wxString m_previousFolder;
};

#endif
