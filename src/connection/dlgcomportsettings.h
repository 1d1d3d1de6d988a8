#ifndef TARVELA_DLGCOMPORTSETTINGS_H
#define TARVELA_DLGCOMPORTSETTINGS_H

#include "connection/dlgcomportsettingsgui.h"
#include "connection/portdialog.h"
#include "ports/cominterface.h"

// Edits the serial line of a family. Lists the devices present and the stored one; a stored
// device or rate that is not among the items is kept as an item of its own, so that confirming
// the dialog never changes a setting the user did not touch.
class DlgComPortSettings : public PortSettingsDialog<DlgComPortSettingsGui>
{
public:
    // defaults: what a family without stored settings connects with.
    DlgComPortSettings(wxWindow* parent, wxWindowID id, const wxString& title, int flags,
                       const wxString& group, const SerialSettings& defaults = SerialSettings());

private:
    void SetSettings(const SerialSettings& settings);
    SerialSettings GetSettings();
    bool Store() override;
};

#endif
