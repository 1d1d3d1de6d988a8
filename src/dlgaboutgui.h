#ifndef TARVELA_DLGABOUTGUI_H
#define TARVELA_DLGABOUTGUI_H

#include "widgets/wholewindow.h"

#include <wx/dialog.h>
#include <wx/stattext.h>

// Layout of the About box: the picture, the version line, the maker and the build stamp, "&OK".
class DlgAboutGui : public WholeDialog
{
public:
    DlgAboutGui(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                const wxSize& size, long style);

protected:
    wxStaticText* m_version;
    wxStaticText* m_build;
};

#endif
