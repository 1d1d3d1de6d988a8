/*
 * Binds the options dialog to the "console_settings" group. The constructor loads each check box
 * and text from that group, and each check box enables or disables its own row. A browse button
 * fills its row's text through a file dialog, and "&Aceptar" writes every key back before closing
 * with wxID_OK. Rows are matched to keys by index, so kKeys follows the layout's ROW_ enum; a new
 * row needs an entry here, in kTextOrder and in the layout's kRows.
 */
#include "settings/dlgconfiguracion.h"

#include "ids.h"
#include "mainframe.h"
#include "settings/configgroup.h"
#include "widgets/chosenfile.h"

#include <wx/filedlg.h>
#include <wx/filename.h>

namespace {

// The keys of each row's flag and text, and the filter and style of its browse button.
struct RowKeys
{
    const char* flag;
    const char* text;
    // File dialog filter of the row's browse button; null on the telephone row, which has no
    // button.
    const char* filter;
    long style;
};

// The file of these rows is written over by every transfer: choosing one that exists is asked.
const long kWritten = wxFD_SAVE | wxFD_OVERWRITE_PROMPT;

const char kDataFilter[] = "Archivo DAT (*.dat)|*.dat|Archivo de Texto (*.txt)|*.txt";
const char kProgramFilter[] = "Archivo BIN (*.bin)|*.bin";

// Indexed by the ROW_ enum: entry i belongs to m_rows[i] when loading, saving and matching a
// browse button. The load-program row gets wxFD_SAVE without the overwrite prompt.
const RowKeys kKeys[DlgConfiguracionGui::ROW_COUNT] = {
    {"def_retrieve", "retrieve_file", kDataFilter, kWritten},
    {"def_savep", "savep_file", kProgramFilter, kWritten},
    {"def_loadp", "loadp_file", kProgramFilter, wxFD_SAVE},
    {"def_dump", "dump_file", kDataFilter, kWritten},
    {"def_tlf", "tlf", nullptr, 0},
};

// The texts are stored in this order, after the flags.
const int kTextOrder[] = {
    DlgConfiguracionGui::ROW_LOADP, DlgConfiguracionGui::ROW_SAVEP,
    DlgConfiguracionGui::ROW_RETRIEVE, DlgConfiguracionGui::ROW_DUMP,
    DlgConfiguracionGui::ROW_TLF,
};

const char kGroup[] = "console_settings";

} // namespace

// Splits current into folder and name so the dialog opens on it; with an empty current both stay
// empty.
wxString SelectFile(wxWindow* parent, const wxString& current, const wxString& filter, long style)
{
    wxString folder, name;
    if (!current.empty()) {
        const wxFileName file(current);
        folder = file.GetPath(wxPATH_GET_VOLUME);
        name = file.GetFullName();
    }
    wxFileDialog dialog(parent, "Selecciona un fichero", folder, name, filter, style,
                        wxDefaultPosition, wxDefaultSize, "filedlg");
    // A cancelled dialog hands back current, so the row's text stays as it was.
    if (dialog.ShowModal() != wxID_OK)
        return current;
    return ChosenFile(dialog);
}

// Every check box, whatever its id, goes to OnCheckBox; the four browse ids share OnBrowse, which
// finds its row by the event's id.
wxBEGIN_EVENT_TABLE(DlgConfiguracion, DlgConfiguracionGui)
    EVT_CHECKBOX(wxID_ANY, DlgConfiguracion::OnCheckBox)
    EVT_BUTTON(ID_ACEPTAR, DlgConfiguracion::OnAceptar)
    EVT_BUTTON(ID_BROWSE_RETRIEVE, DlgConfiguracion::OnBrowse)
    EVT_BUTTON(ID_BROWSE_SAVEP, DlgConfiguracion::OnBrowse)
    EVT_BUTTON(ID_BROWSE_LOADP, DlgConfiguracion::OnBrowse)
    EVT_BUTTON(ID_BROWSE_DUMP, DlgConfiguracion::OnBrowse)
wxEND_EVENT_TABLE()

DlgConfiguracion::DlgConfiguracion(MainFrame* parent, wxWindowID id)
    : DlgConfiguracionGui(parent, id, "Configuracion", wxDefaultPosition, wxDefaultSize,
                          wxDEFAULT_DIALOG_STYLE)
{
    Fit();
    // Runs after the base constructor has made every control that LoadSettings fills.
    LoadSettings();
}

void DlgConfiguracion::LoadSettings()
{
    {
        // The scope ends the group, putting the configuration path back, as soon as the reads are
        // done.
        ConfigGroup group(kGroup);
        // Automatic connection defaults to on; each row flag defaults to off and each text to
        // empty.
        m_checkAutocon->SetValue(group->ReadBool("autocon", true));
        for (int i = 0; i < ROW_COUNT; ++i) {
            m_rows[i].m_check->SetValue(group->ReadBool(kKeys[i].flag, false));
            // ChangeValue rather than SetValue, so filling the field sends no text-change event.
            m_rows[i].m_text->ChangeValue(group->Read(kKeys[i].text, wxString()));
        }
    }
    // Rows whose stored flag is off start disabled.
    UpdateEnables();
}

void DlgConfiguracion::SaveSettings()
{
    ConfigGroup group(kGroup);
    group->Write("autocon", m_checkAutocon->GetValue());
    for (int i = 0; i < ROW_COUNT; ++i)
        group->Write(kKeys[i].flag, m_rows[i].m_check->GetValue());
    // All flags are written first, then the texts in kTextOrder, which is not the row order.
    for (int i : kTextOrder)
        group->Write(kKeys[i].text, m_rows[i].m_text->GetValue());
}

void DlgConfiguracion::UpdateEnables()
{
    for (const OpcionRow& row : m_rows) {
        const bool on = row.m_check->GetValue();
        row.m_label->Enable(on);
        row.m_text->Enable(on);
        // The telephone row has no browse button, hence the null check.
        if (row.m_browse)
            row.m_browse->Enable(on);
    }
}

void DlgConfiguracion::OnCheckBox(wxCommandEvent&)
{
    UpdateEnables();
}

void DlgConfiguracion::OnAceptar(wxCommandEvent&)
{
    SaveSettings();
    EndModal(wxID_OK);
}

void DlgConfiguracion::OnBrowse(wxCommandEvent& event)
{
    for (int i = 0; i < ROW_COUNT; ++i) {
        OpcionRow& row = m_rows[i];
        // Only the row whose button sent the event changes; the telephone row, with no button, is
        // never matched.
        if (row.m_browse && row.m_browse->GetId() == event.GetId())
            row.m_text->ChangeValue(
                SelectFile(this, row.m_text->GetValue(), kKeys[i].filter, kKeys[i].style));
    }
}
