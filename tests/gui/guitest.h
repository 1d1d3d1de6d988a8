#ifndef TESTS_GUI_GUITEST_H
#define TESTS_GUI_GUITEST_H

#include <functional>
#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/string.h>

class wxDialog;
class wxWindow;

// Runs the event loop until done() holds or timeoutMs pass; returns done().
bool WaitFor(const std::function<bool()>& done, int timeoutMs = 5000);
// Runs the event loop for ms milliseconds.
void RunEvents(int ms);

// Answers for the file, message and text-entry dialogs, which are never shown: the next one of
// each kind takes the answer queued for it; one without a queued answer fails the test.
void AnswerNextFileDialog(int result, const wxString& path = wxString());
void AnswerNextMessageDialog(int result);
void AnswerNextTextDialog(int result, const wxString& value = wxString());

// A click on a button, as the user makes it.
void Click(wxWindow* button);

// The next of the program's own dialogs to run modally runs act inside its modal loop; act must
// end the dialog (a click on one of its buttons).
void WhileNextDialogRuns(const std::function<void(wxDialog&)>& act);

// The code with which the last of the program's own dialogs ended its modal run; -1 before any.
int LastDialogResult();

// What window shows on the screen now, after pending drawing.
wxImage GrabWindow(wxWindow* window);

// Saves what window shows as a PNG among the test artefacts of the build.
void SaveScreenshot(wxWindow* window, const wxString& name);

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
