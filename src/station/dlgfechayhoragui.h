/*
 * Declares the clock dialog's controls, all created in its constructor and read or written by the
 * derived dialog.
 */
#ifndef TARVELA_DLGFECHAYHORAGUI_H
#define TARVELA_DLGFECHAYHORAGUI_H

#include "widgets/wholewindow.h"

#include <wx/dialog.h>

class wxButton;
class DatePicker;
class wxCheckBox;
class wxTextCtrl;

// Layout of the clock dialog: the PC clock beside the station clock.
class DlgFechaYHoraGui : public WholeDialog
{
public:
    DlgFechaYHoraGui(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                     const wxSize& size, long style);

protected:
    DatePicker* m_fechaActual;
    wxTextCtrl* m_horaActual;
    // Editable: what is typed or picked here is what gets sent to the station.
    DatePicker* m_fechaEquipo;
    wxTextCtrl* m_horaEquipo;
    wxCheckBox* m_activarRefresco;
    wxButton* m_sincronizar;
    wxCheckBox* m_sincronizarUtc;
    wxButton* m_aceptar;
    wxButton* m_cancelar;
};

#endif
