#ifndef TARVELA_DLGPROGRAMAGUI_H
#define TARVELA_DLGPROGRAMAGUI_H

#include "widgets/wholewindow.h"

#include <wx/dialog.h>
#include <wx/gauge.h>
#include <wx/panel.h>
#include <wx/stattext.h>

class wxAnimationPanel;

// Progress layout of the transfers that run without buttons: a picture of the computer and one
// of the station with a panel between them for an animation, a gauge and a byte count.
class DlgProgramaGui : public WholeDialog
{
public:
    DlgProgramaGui(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                   const wxSize& size, long style);

protected:
    // Puts an animation of one frame into the panel between the pictures, moving as mode says,
    // and sets the caption of the byte count.
    wxAnimationPanel* AddAnimation(const char* const* frame, int mode, const wxString& caption);

    wxPanel* m_panel;
    wxGauge* m_gauge;
    wxStaticText* m_lblBytes;
    wxStaticText* m_bytes;
};

#endif
