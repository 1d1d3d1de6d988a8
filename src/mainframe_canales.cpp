#include "mainframe.h"

#include "dlgconfigcanales.h"
#include "dtlgmanager/dtlgmanager.h"

void MainFrame::OnConfigurarCanales(wxCommandEvent&)
{
    RunConfigCanales();
}

// Ctrl+C while the window itself has the focus.
void MainFrame::OnKeyDown(wxKeyEvent& event)
{
    if (event.GetKeyCode() == 'C' && event.ControlDown())
        RunConfigCanales();
    event.Skip();
}

void MainFrame::RunConfigCanales()
{
    // The shortcut works also while there is no connection.
    if (!CheckConnection())
        return;
    OrvaneManager* orvane = dynamic_cast<OrvaneManager*>(m_manager);
    if (!orvane) {
        Log(L"La configuración de canales es solo para equipos NV500", true);
        return;
    }
    DlgConfigCanales* dialog = new DlgConfigCanales(this, wxID_ANY, orvane);
    dialog->ShowModal();
    dialog->Destroy();
}
