#ifndef TARVELA_DLGVERENTRADASGUI_H
#define TARVELA_DLGVERENTRADASGUI_H

#include "widgets/wholewindow.h"

#include <wx/dialog.h>

class wxListCtrl;

// Layout of the input-values dialog: a table of the inputs and "&Salir".
class DlgVerEntradasGui : public WholeDialog
{
public:
    DlgVerEntradasGui(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                      const wxSize& size, long style);

protected:
    // Every column as wide as its heading and its widest text; the dialog grows to show them.
    void FitColumns();

    wxListCtrl* m_lista;
};

#endif
