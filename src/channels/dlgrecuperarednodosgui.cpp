/*
 * Lays out the network-retrieval dialog from top to bottom: a panel for the derived class's
 * animation, a gauge, and a status row with a label and a text that the derived class fills in.
 */
#include "channels/dlgrecuperarednodosgui.h"

#include <wx/gauge.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

DlgRecuperaRedNodosGui::DlgRecuperaRedNodosGui(wxWindow* parent, wxWindowID id,
                                               const wxString& title, const wxPoint& pos,
                                               const wxSize& size, long style)
    : WholeDialog(parent, id, title, pos, size, style)
{
    // Escape stops no transfer.
    SetEscapeId(wxID_NONE);
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);

    wxBoxSizer* animation = new wxBoxSizer(wxHORIZONTAL);
    m_panel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "panel");
    animation->Add(m_panel, 1, wxEXPAND | wxALL, 5);
    sizer->Add(animation, 1, wxEXPAND, 5);

    // The range of 100 is fixed at 50 and is not changed here.
    m_gauge = new wxGauge(this, wxID_ANY, 100, wxDefaultPosition, wxSize(-1, 16), wxGA_HORIZONTAL,
                          wxDefaultValidator, "gauge");
    m_gauge->SetValue(50);
    sizer->Add(m_gauge, 0, wxEXPAND | wxALL, 5);

    wxBoxSizer* status = new wxBoxSizer(wxHORIZONTAL);
    m_lblEstado = new wxStaticText(this, wxID_ANY, "Estado:");
    status->Add(m_lblEstado, 0, wxALL, 5);
    // "0" only holds the place until the first status is set.
    m_estado = new wxStaticText(this, wxID_ANY, "0");
    status->Add(m_estado, 0, wxALL, 5);
    // A 250-pixel spacer keeps the row wide enough for the longer status texts set later.
    status->Add(250, 10, 0, wxALL, 5);
    sizer->Add(status, 0, wxEXPAND, 5);

    SetSizer(sizer);
    Layout();
    // The dialog shrinks or grows to what the sizer asks for.
    sizer->Fit(this);
}
