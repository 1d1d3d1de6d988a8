/*
 * Lays out a progress dialog with a picture, an empty panel and a second picture in one row, then
 * a gauge and a captioned byte count. A derived dialog calls AddAnimation to fill that panel with
 * a moving frame and set the caption.
 */
#include "widgets/dlgprogramagui.h"

#include "datalogger.xpm"
#include "ordenador.xpm"
#include "widgets/animationpanel.h"

#include <wx/sizer.h>
#include <wx/statbmp.h>

DlgProgramaGui::DlgProgramaGui(wxWindow* parent, wxWindowID id, const wxString& title,
                               const wxPoint& pos, const wxSize& size, long style)
    : WholeDialog(parent, id, title, pos, size, style, "dialog")
{
    // Escape stops no transfer.
    SetEscapeId(wxID_NONE);
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);

    wxBoxSizer* pictures = new wxBoxSizer(wxHORIZONTAL);
    pictures->Add(new wxStaticBitmap(this, wxID_ANY, wxBitmap(ordenador_xpm)), 0, wxALL, 5);
    m_panel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL,
                          "panel");
    // Proportion 1 with wxEXPAND gives the panel all the row's spare width, while both pictures
    // keep their own sizes.
    pictures->Add(m_panel, 1, wxEXPAND | wxALL, 5);
    pictures->Add(new wxStaticBitmap(this, wxID_ANY, wxBitmap(datalogger_xpm)), 0, wxALL, 5);
    sizer->Add(pictures, 1, wxEXPAND, 5);

    m_gauge = new wxGauge(this, wxID_ANY, 100, wxDefaultPosition, wxSize(-1, 16), wxGA_HORIZONTAL,
                          wxDefaultValidator, "gauge");
    m_gauge->SetValue(50);
    sizer->Add(m_gauge, 0, wxALL | wxEXPAND, 5);

    wxBoxSizer* count = new wxBoxSizer(wxHORIZONTAL);
    m_lblBytes = new wxStaticText(this, wxID_ANY, "Bytes enviados:");
    m_lblBytes->Wrap(-1);
    count->Add(m_lblBytes, 0, wxALL, 5);
    m_bytes = new wxStaticText(this, wxID_ANY, "0");
    m_bytes->Wrap(-1);
    count->Add(m_bytes, 0, wxALL, 5);
    // A 150 x 10 spacer keeps room to the right of the count in the row's minimum width.
    count->Add(150, 10, 0, wxALL, 5);
    sizer->Add(count, 0, wxEXPAND, 5);

    SetSizer(sizer);
    Layout();
    sizer->Fit(this);
}

wxAnimationPanel* DlgProgramaGui::AddAnimation(const char* const* frame, int mode,
                                               const wxString& caption)
{
    wxAnimationPanel* animation = new wxAnimationPanel(m_panel, wxID_ANY, wxDefaultPosition,
                                                       wxDefaultSize, wxTAB_TRAVERSAL,
                                                       "animationpanel");
    animation->AddFrame(wxBitmap(frame));
    animation->m_mode = mode;
    m_lblBytes->SetLabel(caption);
    m_bytes->SetLabel("0 bytes");
    wxBoxSizer* box = new wxBoxSizer(wxVERTICAL);
    box->Add(animation, 1, wxEXPAND, 0);
    m_panel->SetSizer(box);
    // The box's minimum comes from the animation's best size, and SetSizeHints makes it the
    // animation's own minimum.
    box->SetSizeHints(animation);
    return animation;
}
