#ifndef TARVELA_DLGSOCKETPORTSETTINGSGUI_H
#define TARVELA_DLGSOCKETPORTSETTINGSGUI_H

#include "connection/portsettingsgui.h"

#include <wx/textctrl.h>

// Layout of the TCP/IP settings dialog: the address and the port.
class DlgSocketPortSettingsGui : public PortSettingsGui
{
public:
    DlgSocketPortSettingsGui(wxWindow* parent, wxWindowID id, const wxString& title,
                             const wxPoint& pos, const wxSize& size, long style);

protected:
    wxTextCtrl* m_textDireccion;
    wxTextCtrl* m_textPuerto;
};

#endif
