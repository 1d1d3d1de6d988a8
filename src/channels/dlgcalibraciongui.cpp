/*
 * Lays out the calibration dialog in two boxes of CALIBRATION_ROWS labelled text fields each,
 * input beside output, with a line and the two buttons under them. The button ids are the ones the
 * derived dialog binds its handlers to.
 */
#include "channels/dlgcalibraciongui.h"

#include "ids.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

DlgCalibracionGui::DlgCalibracionGui(wxWindow* parent, wxWindowID id, const wxString& title,
                                     const wxPoint& pos, const wxSize& size, long style)
    : WholeDialog(parent, id, title, pos, size, style)
{
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);

    wxBoxSizer* ranges = new wxBoxSizer(wxHORIZONTAL);
    // Both boxes take proportion 1, so each gets half the width.
    ranges->Add(AddRange("Rango de entrada", 'x', m_x), 1, wxEXPAND | wxALL, 5);
    ranges->Add(AddRange("Rango de salida", 'y', m_y), 1, wxEXPAND | wxALL, 5);
    sizer->Add(ranges, 1, wxEXPAND, 5);

    sizer->Add(new wxStaticLine(this, wxID_ANY), 0, wxEXPAND | wxALL, 5);

    wxBoxSizer* buttons = new wxBoxSizer(wxHORIZONTAL);
    m_btnAceptar = new wxButton(this, ID_ACEPTAR, "&Aceptar");
    buttons->Add(m_btnAceptar, 0, wxALL, 5);
    m_btnCancelar = new wxButton(this, ID_CANCELAR, "&Cancelar");
    buttons->Add(m_btnCancelar, 0, wxALL, 5);
    sizer->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL, 5);

    SetSizer(sizer);
    Layout();
}

wxSizer* DlgCalibracionGui::AddRange(const wxString& title, char axis, wxTextCtrl** fields)
{
    wxStaticBoxSizer* box = new wxStaticBoxSizer(wxVERTICAL, this, title);
    // One grid row per calibration row; the field column grows and the label column keeps its
    // size.
    wxFlexGridSizer* grid = new wxFlexGridSizer(CALIBRATION_ROWS, 2, 0, 0);
    grid->AddGrowableCol(1);
    for (int i = 0; i < CALIBRATION_ROWS; ++i) {
        // Labels read like "x[0]", children of the static box as its sizer requires.
        wxStaticText* label = new wxStaticText(box->GetStaticBox(), wxID_ANY, wxString::Format("%c[%d]", axis, i));
        grid->Add(label, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
        // The pointers go into the caller's array, so m_x and m_y are filled in place.
        fields[i] = new wxTextCtrl(box->GetStaticBox(), wxID_ANY, wxEmptyString);
        grid->Add(fields[i], 1, wxEXPAND | wxALL, 3);
    }
    box->Add(grid, 1, wxEXPAND, 0);
    return box;
}
