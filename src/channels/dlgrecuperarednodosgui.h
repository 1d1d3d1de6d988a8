#ifndef TARVELA_DLGRECUPERAREDNODOSGUI_H
#define TARVELA_DLGRECUPERAREDNODOSGUI_H

#include "widgets/wholewindow.h"

#include <wx/dialog.h>

class wxGauge;
class wxPanel;
class wxStaticText;

// Layout of the network-retrieval dialog: a panel for the animation, a gauge that only
// decorates, and the status line.
class DlgRecuperaRedNodosGui : public WholeDialog
{
public:
    DlgRecuperaRedNodosGui(wxWindow* parent, wxWindowID id, const wxString& title,
                           const wxPoint& pos, const wxSize& size, long style);

protected:
    wxPanel* m_panel;
    wxGauge* m_gauge;
    wxStaticText* m_lblEstado;
    wxStaticText* m_estado;
};

#endif
