/*
 * Lays out the modem fields in two boxes side by side. Indexes below kCommands go in the commands
 * box and the rest in the return codes box. The fields are stored by index into m_fields, so the
 * array keeps the key order whichever box holds a field.
 */
#include "connection/dlgcustommodemsettingsgui.h"

#include <wx/statbox.h>

namespace {

// The labels of the fields, in the order of the stored keys; the first seven are commands.
const char* const kLabels[MODEM_STRING_COUNT] = {
    "Reset", "Initialize", "Dial", "Dial Suffix", "Hang up", "Configure", "Answer",
    "Okay", "Connect", "Busy", "Voice", "No Carrier", "No Dialtone", "Error", "Ring",
};
// How many leading labels are commands: with 15 labels, indexes 0 to 6 are commands and 7 to 14
// are return codes.
const int kCommands = 7;

} // namespace

DlgCustomModemSettingsGui::DlgCustomModemSettingsGui(wxWindow* parent, wxWindowID id,
                                                     const wxString& title, const wxPoint& pos,
                                                     const wxSize& size, long style)
    : PortSettingsGui(parent, id, title, pos, size, style)
{
    wxBoxSizer* boxes = new wxBoxSizer(wxHORIZONTAL);
    const wchar_t* const titles[] = {L"Comandos del módem", L"Códigos de Retorno"};
    for (int b = 0; b < 2; ++b) {
        wxFlexGridSizer* grid;
        wxStaticBoxSizer* box = NewBox(titles[b], &grid);
        // For b 0 this runs from 0 to kCommands-1; for b 1 it runs from kCommands to
        // MODEM_STRING_COUNT-1, so each index gets exactly one field.
        for (int i = b ? kCommands : 0; i < (b ? MODEM_STRING_COUNT : kCommands); ++i) {
            m_fields[i] = new wxTextCtrl(box->GetStaticBox(), wxID_ANY, wxString());
            AddRow(box, grid, kLabels[i], m_fields[i]);
        }
        // Both boxes take proportion 1, so they share the dialog's width equally.
        boxes->Add(box, 1, wxEXPAND | wxALL, 5);
    }
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(boxes, 1, wxEXPAND, 5);
    FinishLayout(sizer, sizer);
}
