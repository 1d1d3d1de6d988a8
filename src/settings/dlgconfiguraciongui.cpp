/*
 * Builds and lays out the options dialog's controls. A boxed column holds the automatic-connection
 * check box and, for each entry of kRows, a check box over a line with a label, a text field and,
 * on file rows, a browse button. A separator and the Aceptar/Cancelar buttons follow. Each row's
 * controls go into m_rows in ROW_ order, which the derived dialog uses to load, save and enable
 * them.
 */
#include "settings/dlgconfiguraciongui.h"

#include "carpeta_abierta.xpm"
#include "ids.h"
#include "widgets/dialoglayout.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/statline.h>

namespace {

struct RowLayout
{
    int checkId;
    const wchar_t* check;
    int browseId; // 0: a telephone row
};

// One entry per ROW_ value, in that order; the telephone check box gets wxID_ANY and still reaches
// the derived dialog's check-box handler, which takes any id.
const RowLayout kRows[DlgConfiguracionGui::ROW_COUNT] = {
    {ID_DEF_RETRIEVE, L"Extraer datos en un fichero determinado sin preguntar", ID_BROWSE_RETRIEVE},
    {ID_DEF_SAVEP, L"Extraer programa de usuario en un fichero determinado", ID_BROWSE_SAVEP},
    {ID_DEF_LOADP, L"Cargar programa de usuario a partir de un fichero determinado", ID_BROWSE_LOADP},
    {ID_DEF_DUMP, L"Volcar memoria en un fichero predeterminado", ID_BROWSE_DUMP},
    {wxID_ANY, L"Usar el siguiente nº de teléfono para conexion GSM", 0},
};

wxCheckBox* AddCheck(wxWindow* parent, wxSizer* sizer, int id, const wxString& label)
{
    wxCheckBox* check = new wxCheckBox(parent, id, label, wxDefaultPosition, wxDefaultSize, 0,
                                       wxDefaultValidator, "check");
    // Starts unchecked; the derived dialog sets the stored value afterwards.
    check->SetValue(false);
    sizer->Add(check, 0, wxALL, 5);
    return check;
}

} // namespace

DlgConfiguracionGui::DlgConfiguracionGui(wxWindow* parent, wxWindowID id, const wxString& title,
                                         const wxPoint& pos, const wxSize& size, long style)
    : WholeDialog(parent, id, title, pos, size, style, "dialog")
{
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);

    wxStaticBoxSizer* group = new wxStaticBoxSizer(
        new wxStaticBox(this, wxID_ANY, "Opciones de Configuracion", wxDefaultPosition,
                        wxDefaultSize, 0, "groupBox"),
        wxVERTICAL);
    // Controls in a wxStaticBoxSizer are made as children of its static box, so every control
    // below uses box as parent.
    wxWindow* box = group->GetStaticBox();
    wxBoxSizer* options = new wxBoxSizer(wxVERTICAL);

    m_checkAutocon = AddCheck(box, options, ID_AUTOCON, L"Iniciar conexión automáticamente");
    for (int i = 0; i < ROW_COUNT; ++i) {
        const RowLayout& layout = kRows[i];
        OpcionRow& row = m_rows[i];
        // A row is a file row exactly when it has a browse id; this picks the label, lets the text
        // stretch and adds the button.
        const bool file = layout.browseId != 0;
        row.m_check = AddCheck(box, options, layout.checkId, layout.check);

        wxBoxSizer* line = new wxBoxSizer(wxHORIZONTAL);
        // A fixed 10 by 10 spacer indents the line under its check box.
        line->Add(10, 10, 0, 0, 0);
        row.m_label = new wxStaticText(box, wxID_ANY, file ? L"Fichero:" : L"Teléfono:");
        row.m_label->Wrap(-1);
        line->Add(row.m_label, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
        row.m_text = new wxTextCtrl(box, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                    0, wxDefaultValidator, "text");
        // File fields take the spare width (proportion 1); the telephone field keeps its natural
        // size.
        line->Add(row.m_text, file ? 1 : 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
        // Null marks the telephone row for UpdateEnables and OnBrowse.
        row.m_browse = nullptr;
        if (file) {
            row.m_browse = new wxBitmapButton(box, layout.browseId, wxBitmap(carpeta_abierta_xpm),
                                              wxDefaultPosition, wxDefaultSize, wxBU_AUTODRAW,
                                              wxDefaultValidator, "button");
            line->Add(row.m_browse, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
        }
        // A 50-wide spacer keeps a margin at the line's right end.
        line->Add(50, 10, 0, 0, 0);
        options->Add(line, 0, wxEXPAND, 0);
    }
    group->Add(options, 1, wxEXPAND | wxALL, 10);
    sizer->Add(group, 1, wxEXPAND | wxALL, 10);

    sizer->Add(new wxStaticLine(this, wxID_ANY), 0, wxEXPAND | wxALL, 5);
    wxButton* aceptar;
    wxButton* cancelar;
    // Aceptar gets ID_ACEPTAR, which the derived dialog handles; Cancel keeps wxID_CANCEL.
    sizer->Add(AceptarCancelarRow(this, ID_ACEPTAR, wxID_CANCEL, &aceptar, &cancelar), 0,
               wxALIGN_CENTER_HORIZONTAL, 0);

    SetSizer(sizer);
    Layout();
    // Sizes the dialog to the sizer's minimum.
    sizer->Fit(this);
}
