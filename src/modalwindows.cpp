#include "modalwindows.h"

#include <algorithm>
#include <wx/dialog.h>
#include <wx/msgdlg.h>

int ShowMessageBox(wxWindow* owner, const wxString& text, const wxString& caption, long style)
{
    return wxMessageBox(text, caption, style | wxCENTRE, owner);
}

ModalWindows& ModalWindows::Get()
{
    // Never unregistered: it must outlive every dialog.
    static ModalWindows* windows = [] {
        ModalWindows* w = new ModalWindows;
        w->Register();
        return w;
    }();
    return *windows;
}

int ModalWindows::Enter(wxDialog* dialog)
{
    m_open.push_back(dialog);
    // One that another hook answers without showing never exits.
    dialog->Bind(wxEVT_DESTROY, [this, dialog](wxWindowDestroyEvent& event) {
        if (event.GetEventObject() == dialog)
            m_open.erase(std::remove(m_open.begin(), m_open.end(), dialog), m_open.end());
        event.Skip();
    });
    return wxID_NONE;
}

void ModalWindows::Exit(wxDialog* dialog)
{
    const auto last = std::find(m_open.rbegin(), m_open.rend(), dialog);
    if (last != m_open.rend())
        m_open.erase(std::next(last).base());
}
