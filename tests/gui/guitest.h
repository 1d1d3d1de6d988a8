#ifndef TESTS_GUI_GUITEST_H
#define TESTS_GUI_GUITEST_H

#include <functional>
#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/string.h>

class wxWindow;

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
