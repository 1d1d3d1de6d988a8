#include "mainframe.h"

#include "channels/dlgconfigcanales.h"
#include "dtlgmanager/dtlgmanager.h"

#include <wx/textentry.h>

void MainFrame::OnConfigurarCanales(wxCommandEvent&)
{
    RunConfigCanales();
}

// Ctrl+C, wherever the focus is in the window: GTK gives the frame itself no key-downs, so the
// frame also takes the key on its way to the control that has the focus (char hook). Where that
// control holds selected text the key copies it, as everywhere on a desktop.
void MainFrame::OnKeyDown(wxKeyEvent& event)
{
    const wxTextEntry* text = dynamic_cast<wxTextEntry*>(FindFocus());
    if (event.GetKeyCode() == 'C' && event.ControlDown() && !(text && text->CanCopy())) {
        RunConfigCanales();
        return;
    }
    event.Skip();
}

void MainFrame::RunConfigCanales()
{
    // The shortcut works also while there is no connection.
    if (!CheckConnection())
        return;
    OrvaneManager* orvane = OrvaneOnly(L"La configuración de canales");
    if (!orvane)
        return;
    DlgConfigCanales* dialog = new DlgConfigCanales(this, wxID_ANY, orvane);
    dialog->ShowModal();
    dialog->Destroy();
}
