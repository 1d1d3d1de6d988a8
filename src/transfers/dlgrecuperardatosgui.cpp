/*
 * Builds the widgets of the data-retrieval dialog and keeps pointers to the ones that change in
 * protected members, for a derived class to update. A two-column grid pairs each count's caption
 * with its value label, both values starting at "0". Below come a read-only rich multi-line text
 * area in a fixed-pitch font, the close-when-finished check box, a separator and the hide and exit
 * buttons, whose ids route their clicks.
 */
#include "transfers/dlgrecuperardatosgui.h"

#include "ids.h"
#include "widgets/fonts.h"

#include <wx/sizer.h>
#include <wx/statline.h>

namespace {

// Wrap(-1) keeps the text on one line; the label is returned so the caller can keep the value
// labels it must update later.
wxStaticText* AddLabel(wxWindow* parent, wxSizer* sizer, const wxString& text)
{
    wxStaticText* label = new wxStaticText(parent, wxID_ANY, text);
    label->Wrap(-1);
    sizer->Add(label, 0, wxALL, 5);
    return label;
}

} // namespace

DlgRecuperarDatosGui::DlgRecuperarDatosGui(wxWindow* parent, wxWindowID id,
                                           const wxString& title, const wxPoint& pos,
                                           const wxSize& size, long style)
    : WholeDialog(parent, id, title, pos, size, style, "dialog")
{
    // Escape stops no transfer.
    SetEscapeId(wxID_NONE);
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);

    // Zero rows with two columns: the grid adds a row for every pair of labels, caption first and
    // value second.
    wxFlexGridSizer* counts = new wxFlexGridSizer(0, 2, 0, 0);
    AddLabel(this, counts, "Registros recibidos:");
    m_numRegistros = AddLabel(this, counts, "0");
    AddLabel(this, counts, "Errores:");
    m_numErrores = AddLabel(this, counts, "0");
    sizer->Add(counts, 0, 0, 5);

    m_texto = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(650, 300),
                             wxTE_MULTILINE | wxTE_READONLY | wxTE_RICH2 | wxHSCROLL,
                             wxDefaultValidator, "text");
    m_texto->SetFont(MakeFont(10, wxFONTFAMILY_TELETYPE, wxFONTWEIGHT_NORMAL, "Courier New"));
    sizer->Add(m_texto, 1, wxALL | wxEXPAND, 5);

    m_cerrarAlFinalizar = new wxCheckBox(this, wxID_ANY, "Cerrar la ventana al finalizar la descarga",
                                         wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                                         "check");
    sizer->Add(m_cerrarAlFinalizar, 0, wxALL, 5);

    sizer->Add(new wxStaticLine(this, wxID_ANY), 0, wxEXPAND | wxALL, 5);

    wxBoxSizer* buttons = new wxBoxSizer(wxHORIZONTAL);
    m_btnOcultar = new wxButton(this, ID_MOSTRAR_OCULTAR, "Ocultar <<");
    buttons->Add(m_btnOcultar, 0, wxALL, 5);
    m_btnSalir = new wxButton(this, ID_CANCELAR, "&Salir");
    buttons->Add(m_btnSalir, 0, wxALL, 5);
    sizer->Add(buttons, 0, wxEXPAND, 5);

    SetSizer(sizer);
    Layout();
    // Fit after SetSizer sizes the dialog around what the sizer needs, the text area's 650 by 300
    // included.
    sizer->Fit(this);
}
