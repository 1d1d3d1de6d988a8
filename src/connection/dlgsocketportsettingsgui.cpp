#include "connection/dlgsocketportsettingsgui.h"

#include "ids.h"

#include <wx/statbox.h>

DlgSocketPortSettingsGui::DlgSocketPortSettingsGui(wxWindow* parent, wxWindowID id,
                                                   const wxString& title, const wxPoint& pos,
                                                   const wxSize& size, long style)
    : PortSettingsGui(parent, id, title, pos, size, style)
{
    wxFlexGridSizer* grid;
    wxStaticBoxSizer* box = NewBox(L"Configuración TCP/IP", &grid);
    // The box is the parent, as NewBox asks of row controls.
    m_textDireccion = new wxTextCtrl(box->GetStaticBox(), ID_DIRECCION_IP, "127.0.0.1");
    m_textPuerto = new wxTextCtrl(box->GetStaticBox(), ID_PUERTO_TCP, "23");
    AddRow(box, grid, L"Dirección IP:", m_textDireccion);
    AddRow(box, grid, "Puerto:", m_textPuerto);
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(box, 1, wxEXPAND | wxALL, 5);
    FinishLayout(sizer, box);
}
