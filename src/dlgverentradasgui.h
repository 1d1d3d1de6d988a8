#ifndef TARVELA_DLGVERENTRADASGUI_H
#define TARVELA_DLGVERENTRADASGUI_H

#include <wx/dialog.h>

class wxListCtrl;

// Layout of the input-values dialog: a table of the inputs and "&Salir".
class DlgVerEntradasGui : public wxDialog
{
public:
    DlgVerEntradasGui(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                      const wxSize& size, long style);

protected:
    wxListCtrl* m_lista;
};

#endif
