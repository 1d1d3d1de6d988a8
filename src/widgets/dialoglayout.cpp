/*
 * Builds the rows the dialog layouts share: a label beside its control in a two-column grid, and a
 * separator line above a row of two buttons. The new buttons are handed back through
 * out-parameters.
 */
#include "widgets/dialoglayout.h"

#include "ids.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>

void AddLabelled(wxFlexGridSizer* grid, wxWindow* parent, const wxString& label, wxWindow* control)
{
    grid->Add(new wxStaticText(parent, wxID_ANY, label), 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    // The control gets wxEXPAND so it fills its grid column; the label is only centred vertically
    // beside it.
    grid->Add(control, 0, wxALL | wxEXPAND, 5);
}

wxBoxSizer* AceptarCancelarRow(wxWindow* dialog, int aceptarId, int cancelarId, wxButton** aceptar,
                               wxButton** cancelar)
{
    wxBoxSizer* buttons = new wxBoxSizer(wxHORIZONTAL);
    *aceptar = new wxButton(dialog, aceptarId, "&Aceptar");
    *cancelar = new wxButton(dialog, cancelarId, "&Cancelar");
    buttons->Add(*aceptar, 0, wxALL, 5);
    buttons->Add(*cancelar, 0, wxALL, 5);
    (*aceptar)->SetDefault();
    return buttons;
}

void AddAceptarCancelar(wxWindow* dialog, wxSizer* sizer, int align, wxButton** aceptar, wxButton** cancelar)
{
    sizer->Add(new wxStaticLine(dialog, wxID_ANY), 0, wxEXPAND | wxALL, 5);
    sizer->Add(AceptarCancelarRow(dialog, ID_ACEPTAR, ID_CANCELAR, aceptar, cancelar), 0, align, 5);
}
