#ifndef TARVELA_DLGCUSTOMMODEMSETTINGS_H
#define TARVELA_DLGCUSTOMMODEMSETTINGS_H

#include "connection/dlgcustommodemsettingsgui.h"
#include "connection/portdialog.h"
#include "ports/modemcustom.h"

// Edits the modem commands and answers of a family; CR and LF are typed as "<cr>" and "<lf>".
class DlgCustomModemSettings : public PortSettingsDialog<DlgCustomModemSettingsGui>
{
public:
    DlgCustomModemSettings(wxWindow* parent, wxWindowID id, const wxString& title, int flags,
                           const wxString& group);

private:
    void SetSettings(const ModemDescription& settings);
    ModemDescription GetSettings();
    bool Store() override;
};

#endif
