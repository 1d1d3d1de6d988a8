/*
 * Declares the cursor dialog's controls, which its constructor creates and the derived dialog
 * fills and enables.
 */
#ifndef TARVELA_DLGCURSORDATOSNUEVOSGUI_H
#define TARVELA_DLGCURSORDATOSNUEVOSGUI_H

#include "widgets/wholewindow.h"

#include <wx/dialog.h>

class wxButton;
class wxTextCtrl;

// Layout of the data-cursor dialog.
class DlgCursorDatosNuevosGui : public WholeDialog
{
public:
    DlgCursorDatosNuevosGui(wxWindow* parent, wxWindowID id, const wxString& title,
                            const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                            long style = wxDEFAULT_DIALOG_STYLE);

protected:
    // Only shows a value; it is disabled at construction.
    wxTextCtrl* m_inicial;
    wxTextCtrl* m_actual;
    wxButton* m_aceptar;
    wxButton* m_cancelar;
};

#endif
