/*
 * Lays out the input table dialog: a report list above a line and the "&Salir" button. On request
 * it sizes the list's columns to their text.
 */
#include "station/dlgverentradasgui.h"

#include "ids.h"

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statline.h>

DlgVerEntradasGui::DlgVerEntradasGui(wxWindow* parent, wxWindowID id, const wxString& title,
                                     const wxPoint& pos, const wxSize& size, long style)
    : WholeDialog(parent, id, title, pos, size, style)
{
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    m_lista = new wxListCtrl(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLC_REPORT);
    sizer->Add(m_lista, 1, wxALL | wxEXPAND, 5);
    sizer->Add(new wxStaticLine(this, wxID_ANY), 0, wxEXPAND | wxALL, 5);
    sizer->Add(new wxButton(this, ID_SALIR, "&Salir"), 0, wxALL | wxALIGN_RIGHT, 5);
    SetSizer(sizer);
    Layout();
}

void DlgVerEntradasGui::FitColumns()
{
    // Room for the scroll bar that many inputs bring.
    int width = wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, m_lista);
    for (int column = 0; column < m_lista->GetColumnCount(); ++column) {
        // Each column takes the wider of its heading and its texts. The sum plus the scroll bar
        // becomes the list's minimum width, with the height left free; e.g. 80+60+50+17 gives 207
        // pixels.
        m_lista->SetColumnWidth(column, wxLIST_AUTOSIZE_USEHEADER);
        width += m_lista->GetColumnWidth(column);
    }
    m_lista->SetMinSize(wxSize(width, -1));
    GrowToContents(this);
}
