/*
 * Builds the cursor dialog's layout: a titled box holding a two-column grid of labels and fields,
 * then the accept and cancel buttons, with the dialog sized to fit.
 */
#include "station/dlgcursordatosnuevosgui.h"

#include "widgets/dialoglayout.h"

#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>

DlgCursorDatosNuevosGui::DlgCursorDatosNuevosGui(wxWindow* parent, wxWindowID id, const wxString& title,
                                                 const wxPoint& pos, const wxSize& size, long style)
    : WholeDialog(parent, id, title, pos, size, style)
{
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);

    wxStaticBoxSizer* box = new wxStaticBoxSizer(wxVERTICAL, this, "Cursor de recuperacion de datos");
    wxWindow* boxWindow = box->GetStaticBox();
    wxFlexGridSizer* grid = new wxFlexGridSizer(2, 0, 0);
    // Column 1, the fields, takes any extra width.
    grid->AddGrowableCol(1);
    m_inicial = new wxTextCtrl(boxWindow, wxID_ANY, wxEmptyString);
    // Read-only: it only shows the store cursor that the derived dialog writes into it.
    m_inicial->Enable(false);
    m_actual = new wxTextCtrl(boxWindow, wxID_ANY, wxEmptyString);
    AddLabelled(grid, boxWindow, "Inicial:", m_inicial);
    AddLabelled(grid, boxWindow, "Actual:", m_actual);
    box->Add(grid, 1, wxEXPAND, 5);
    sizer->Add(box, 1, wxALL | wxEXPAND, 5);

    AddAceptarCancelar(this, sizer, wxALIGN_CENTER_HORIZONTAL, &m_aceptar, &m_cancelar);

    SetSizer(sizer);
    Layout();
    // Fit after SetSizer sizes the dialog to the sizer's minimum size.
    sizer->Fit(this);
}
