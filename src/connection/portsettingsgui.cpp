/*
 * Holds the layout pieces the link-settings dialogs share. NewBox makes a titled box around a
 * two-column grid, AddRow puts a label and a control in that grid, and FinishLayout adds the save
 * button, the separator and the OK and cancel row, then sets the sizer. The event table routes
 * close, save and OK to virtual handlers that PortSettingsDialog overrides.
 */
#include "connection/portsettingsgui.h"

#include "ids.h"
#include "widgets/dialoglayout.h"

#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>

wxBEGIN_EVENT_TABLE(PortSettingsGui, wxDialog)
    EVT_CLOSE(PortSettingsGui::OnClose)
    EVT_BUTTON(ID_GUARDAR_CONFIGURACION, PortSettingsGui::OnGuardarConfiguracion)
    EVT_BUTTON(wxID_OK, PortSettingsGui::OnAceptar)
wxEND_EVENT_TABLE()

PortSettingsGui::PortSettingsGui(wxWindow* parent, wxWindowID id, const wxString& title,
                                 const wxPoint& pos, const wxSize& size, long style)
    : WholeDialog(parent, id, title, pos, size, style)
{
}

wxStaticBoxSizer* PortSettingsGui::NewBox(const wxString& title, wxFlexGridSizer** grid)
{
    // The grid has two columns, label then control, and only the control column grows.
    wxStaticBoxSizer* box = new wxStaticBoxSizer(wxVERTICAL, this, title);
    *grid = new wxFlexGridSizer(2, 0, 0);
    (*grid)->AddGrowableCol(1);
    box->Add(*grid, 1, wxEXPAND, 5);
    return box;
}

void PortSettingsGui::AddRow(wxStaticBoxSizer* box, wxFlexGridSizer* grid, const wxString& label,
                             wxWindow* control)
{
    wxStaticText* text = new wxStaticText(box->GetStaticBox(), wxID_ANY, label);
    text->Wrap(-1);
    grid->Add(text, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    grid->Add(control, 0, wxEXPAND | wxALL, 5);
}

void PortSettingsGui::FinishLayout(wxBoxSizer* content, wxSizer* saveIn)
{
    // When saveIn is a static box sizer, the button takes the box as parent like the box's other
    // controls; any other sizer gives it the dialog as parent.
    wxStaticBoxSizer* box = dynamic_cast<wxStaticBoxSizer*>(saveIn);
    m_botonGuardar = new wxButton(box ? static_cast<wxWindow*>(box->GetStaticBox()) : this,
                                  ID_GUARDAR_CONFIGURACION, L"Guardar Configuración");
    saveIn->Add(m_botonGuardar, 0, wxALIGN_RIGHT | wxALL, 5);

    content->Add(new wxStaticLine(this, wxID_ANY), 0, wxEXPAND | wxALL, 5);
    // The row also fills m_botonAceptar and m_botonCancelar, which ApplyFlags later hides or
    // relabels.
    content->Add(AceptarCancelarRow(this, wxID_OK, wxID_CANCEL, &m_botonAceptar, &m_botonCancelar), 0,
                 wxALIGN_CENTER_HORIZONTAL, 5);
    SetSizer(content);
    Layout();
}
