#ifndef TARVELA_DLGCONFIGURACION_H
#define TARVELA_DLGCONFIGURACION_H

#include "settings/dlgconfiguraciongui.h"

class MainFrame;

// A save-style file dialog (style: the file dialog's) to pick a file, starting at current (its
// folder and name). The chosen path, or current when the user cancels.
wxString SelectFile(wxWindow* parent, const wxString& current, const wxString& filter, long style);

// The options dialog: edits the group "console_settings". "&Aceptar" stores every key at once;
// "&Cancelar" and the close box store nothing.
class DlgConfiguracion : public DlgConfiguracionGui
{
public:
    DlgConfiguracion(MainFrame* parent, wxWindowID id);

private:
    void LoadSettings();
    void SaveSettings();
    void UpdateEnables();

    void OnCheckBox(wxCommandEvent& event);
    void OnAceptar(wxCommandEvent& event);
    void OnBrowse(wxCommandEvent& event);

    wxDECLARE_EVENT_TABLE();
};

#endif
