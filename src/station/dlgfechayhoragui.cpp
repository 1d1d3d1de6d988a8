/*
 * Lays out the clock dialog: two titled boxes of equal width side by side, each with a date picker
 * and a time field built by ClockBox, and the accept and cancel buttons below. The PC box is for
 * display only. The station box also holds the refresh checkbox, the sync button and the UTC
 * checkbox. The constructor calls Layout but not Fit, so the final size is left to the caller.
 */
#include "station/dlgfechayhoragui.h"

#include "ids.h"
#include "station/datepicker.h"
#include "widgets/dialoglayout.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>

namespace {

// "Fecha:" and "Hora:" with their controls, in a box of the given title.
wxStaticBoxSizer* ClockBox(wxWindow* parent, const wxString& title, DatePicker** date,
                           wxTextCtrl** time)
{
    // The controls are made children of the box's own window, as wxStaticBoxSizer expects.
    wxStaticBoxSizer* box = new wxStaticBoxSizer(wxVERTICAL, parent, title);
    wxWindow* inside = box->GetStaticBox();
    wxFlexGridSizer* grid = new wxFlexGridSizer(2, 0, 0);
    grid->AddGrowableCol(1);
    *date = new DatePicker(inside, wxID_ANY);
    *time = new wxTextCtrl(inside, wxID_ANY, wxEmptyString);
    AddLabelled(grid, inside, "Fecha:", *date);
    AddLabelled(grid, inside, "Hora:", *time);
    box->Add(grid, 0, wxEXPAND, 5);
    return box;
}

} // namespace

DlgFechaYHoraGui::DlgFechaYHoraGui(wxWindow* parent, wxWindowID id, const wxString& title,
                                   const wxPoint& pos, const wxSize& size, long style)
    : WholeDialog(parent, id, title, pos, size, style)
{
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);

    wxBoxSizer* clocks = new wxBoxSizer(wxHORIZONTAL);
    // The out-parameters return the two controls that the derived dialog rewrites every second.
    wxStaticBoxSizer* pc = ClockBox(this, "Fecha y Hora actual", &m_fechaActual, &m_horaActual);
    m_fechaActual->Enable(false);
    m_horaActual->Enable(false);
    clocks->Add(pc, 1, wxALL | wxEXPAND, 5);

    wxStaticBoxSizer* station = ClockBox(this, "Fecha y Hora del equipo", &m_fechaEquipo, &m_horaEquipo);
    wxWindow* box = station->GetStaticBox();
    m_activarRefresco = new wxCheckBox(box, wxID_ANY, "Activar refresco");
    station->Add(m_activarRefresco, 0, wxALL, 5);
    // The derived dialog's event table binds its sync handler to ID_SINCRONIZAR.
    m_sincronizar = new wxButton(box, ID_SINCRONIZAR, "Sincronizar con hora actual");
    m_sincronizar->SetToolTip("Modifica la fecha y la hora si hay un desfase mayor de 5 segundos");
    station->Add(m_sincronizar, 0, wxALL | wxEXPAND, 5);
    m_sincronizarUtc = new wxCheckBox(box, wxID_ANY, "Sincronizar con hora UTC");
    station->Add(m_sincronizarUtc, 0, wxALL, 5);
    clocks->Add(station, 1, wxALL | wxEXPAND, 5);
    sizer->Add(clocks, 1, wxEXPAND, 5);

    AddAceptarCancelar(this, sizer, wxALIGN_RIGHT, &m_aceptar, &m_cancelar);

    SetSizer(sizer);
    Layout();
}
