#ifndef TESTS_GUI_TRANSFERTEST_H
#define TESTS_GUI_TRANSFERTEST_H

// What the tests of the transfer dialogs share: the main window with its message log in reach,
// files read and written whole, and the dialog open now.

#include "configgroup.h"
#include "guitest.h"
#include "mainframe.h"

#include <fstream>
#include <sstream>
#include <string>
#include <wx/dialog.h>
#include <wx/filename.h>

class TransferFrame : public MainFrame
{
public:
    TransferFrame() : MainFrame(nullptr, wxID_ANY) {}
    using MainFrame::m_textMensajes;
};

inline std::string ReadFile(const wxString& path)
{
    std::ifstream in(path.fn_str(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void WriteFile(const wxString& path, const std::string& bytes)
{
    std::ofstream(path.fn_str(), std::ios::binary) << bytes;
}

// The modal dialog of that class that is open now; NULL when there is none.
template <class Dialog = wxDialog> Dialog* ModalDialog()
{
    for (wxWindow* w : wxTopLevelWindows) {
        Dialog* dialog = dynamic_cast<Dialog*>(w);
        if (dialog && dialog->IsModal())
            return dialog;
    }
    return nullptr;
}

// Sets the options' default file of an operation: its flag key and its file key.
inline void SetDefaultFile(const char* flag, const char* key, const wxString& path)
{
    ConfigGroup group("console_settings");
    group->Write(flag, true);
    group->Write(key, path);
}

// A shown main window, each test in a folder of its own.
class TransferTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        m_frame = new TransferFrame;
        m_frame->Show();
        RunEvents(20);
    }

    wxString Messages() { return m_frame->m_textMensajes->GetValue(); }
    wxString File(const wxString& name) { return wxFileName(m_folder, name).GetFullPath(); }

    TransferFrame* m_frame = nullptr;
};

#endif
