/*
 * Builds the serial settings layout: NewBox makes one titled box with a grid, each labelled combo
 * goes in as a grid row through AddRow, and FinishLayout completes the dialog.
 */
#include "connection/dlgcomportsettingsgui.h"

#include <wx/statbox.h>

DlgComPortSettingsGui::DlgComPortSettingsGui(wxWindow* parent, wxWindowID id, const wxString& title,
                                             const wxPoint& pos, const wxSize& size, long style)
    : PortSettingsGui(parent, id, title, pos, size, style)
{
    wxFlexGridSizer* grid;
    wxStaticBoxSizer* box = NewBox(L"Configuración del puerto serie", &grid);
    // Each combo is a child of the box's static box, the parent wxStaticBoxSizer expects for its
    // controls, and the lambda returns it so the caller can keep it in its member.
    auto row = [&](const char* label, long style) {
        wxComboBox* combo = new wxComboBox(box->GetStaticBox(), wxID_ANY, wxString(), wxDefaultPosition,
                                           wxDefaultSize, 0, nullptr, style);
        AddRow(box, grid, label, combo);
        return combo;
    };
    m_comboPuerto = row("Puerto:", wxCB_DROPDOWN);
    m_comboBps = row("BPS:", wxCB_READONLY);
    m_comboBitsDatos = row("Bits de datos:", wxCB_READONLY);
    m_comboBitsParada = row("Bits Parada:", wxCB_READONLY);
    m_comboParidad = row("Paridad:", wxCB_READONLY);
    m_comboFlujo = row("Control de Flujo:", wxCB_READONLY);
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    // Proportion 1 with wxEXPAND lets the box take all the room the dialog gives it.
    sizer->Add(box, 1, wxEXPAND | wxALL, 5);
    FinishLayout(sizer, box);
}
