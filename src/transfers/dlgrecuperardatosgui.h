#ifndef TARVELA_DLGRECUPERARDATOSGUI_H
#define TARVELA_DLGRECUPERARDATOSGUI_H

#include "widgets/wholewindow.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

// Layout of the data-retrieval dialog: the counts, the received text and the two buttons.
class DlgRecuperarDatosGui : public WholeDialog
{
public:
    DlgRecuperarDatosGui(wxWindow* parent, wxWindowID id, const wxString& title,
                         const wxPoint& pos, const wxSize& size, long style);

protected:
    wxStaticText* m_numRegistros;
    wxStaticText* m_numErrores;
    wxTextCtrl* m_texto;
    wxCheckBox* m_cerrarAlFinalizar;
    wxButton* m_btnOcultar;
    wxButton* m_btnSalir;
};

#endif
