#ifndef TARVELA_DLGCALIBRACIONGUI_H
#define TARVELA_DLGCALIBRACIONGUI_H

#include "widgets/wholewindow.h"

#include "channels/tablacalibracion.h"

#include <wx/dialog.h>

class wxButton;
class wxTextCtrl;

// Layout of the calibration dialog: the six input values beside the six output values, then
// "&Aceptar" and "&Cancelar".
class DlgCalibracionGui : public WholeDialog
{
public:
    DlgCalibracionGui(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                      const wxSize& size, long style);

protected:
    wxTextCtrl* m_x[CALIBRATION_ROWS];
    wxTextCtrl* m_y[CALIBRATION_ROWS];
    wxButton* m_btnAceptar;
    wxButton* m_btnCancelar;

private:
    wxSizer* AddRange(const wxString& title, char axis, wxTextCtrl** fields);
};

#endif
