#ifndef TARVELA_DLGCUSTOMMODEMSETTINGSGUI_H
#define TARVELA_DLGCUSTOMMODEMSETTINGSGUI_H

#include "connection/linksettings.h"
#include "connection/portsettingsgui.h"

#include <wx/textctrl.h>

// Layout of the modem settings dialog: the modem's commands and its answers side by side.
class DlgCustomModemSettingsGui : public PortSettingsGui
{
public:
    DlgCustomModemSettingsGui(wxWindow* parent, wxWindowID id, const wxString& title,
                              const wxPoint& pos, const wxSize& size, long style);

protected:
    // One field per modem string, in the order of the stored keys (see linksettings.h).
    wxTextCtrl* m_fields[MODEM_STRING_COUNT];
};

#endif
