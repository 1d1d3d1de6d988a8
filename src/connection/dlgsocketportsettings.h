#ifndef TARVELA_DLGSOCKETPORTSETTINGS_H
#define TARVELA_DLGSOCKETPORTSETTINGS_H

#include "connection/dlgsocketportsettingsgui.h"
#include "connection/portdialog.h"
#include "ports/socketsettings.h"

// Edits the TCP address of a family. An empty address or a port outside 1..65535 is refused
// with a message and nothing is stored.
class DlgSocketPortSettings : public PortSettingsDialog<DlgSocketPortSettingsGui>
{
public:
    DlgSocketPortSettings(wxWindow* parent, wxWindowID id, const wxString& title, int flags,
                          const wxString& group);

private:
    void SetSettings(const SocketSettings& settings);
    SocketSettings GetSettings();
    bool Store() override;
};

#endif
