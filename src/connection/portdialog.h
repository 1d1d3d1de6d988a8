#ifndef TARVELA_PORTDIALOG_H
#define TARVELA_PORTDIALOG_H

#include <wx/dialog.h>
#include <wx/sizer.h>

// Flags of the link-settings dialogs.
enum
{
    PORTDLG_LOAD = 1,   // fill the controls from the stored settings
    PORTDLG_CANCEL = 2, // show "&Cancelar"; without it "&Aceptar" reads "OK"
    PORTDLG_SAVE = 4,   // only "Guardar Configuración" stores; without it OK and close do
};

// What the three dialogs do alike over their layout Gui: the flags, and the handlers that store
// the settings. Store is the dialog's own; it returns false when it refused what the controls
// hold (after telling the user), and the dialog then stays open.
template <class Gui>
class PortSettingsDialog : public Gui
{
protected:
    PortSettingsDialog(wxWindow* parent, wxWindowID id, const wxString& title, int flags,
                       const wxString& group, const wxSize& size = wxDefaultSize)
        : Gui(parent, id, title, wxDefaultPosition, size, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
          m_group(group), m_flags(flags)
    {
    }

    virtual bool Store() = 0;

    // After the controls are filled: shows the buttons the flags ask for and fits, extraWidth
    // wider than the contents need.
    void ApplyFlags(int extraWidth = 0)
    {
        if (!(m_flags & PORTDLG_LOAD) || !(m_flags & PORTDLG_SAVE))
            this->m_botonGuardar->Hide();
        if (!(m_flags & PORTDLG_CANCEL)) {
            this->m_botonCancelar->Hide();
            this->m_botonAceptar->SetLabel("OK");
        }
        this->GetSizer()->Fit(this);
        this->SetClientSize(this->GetClientSize() + wxSize(extraWidth, 0));
    }

    void OnGuardarConfiguracion(wxCommandEvent&) override { Store(); }

    void OnAceptar(wxCommandEvent& event) override
    {
        if (StoresOnExit() && !Store())
            return;
        event.Skip();
    }

    void OnClose(wxCloseEvent& event) override
    {
        if (StoresOnExit() && !Store() && event.CanVeto()) {
            event.Veto();
            return;
        }
        event.Skip();
    }

    wxString m_group;
    int m_flags;

private:
    bool StoresOnExit() const { return !(m_flags & PORTDLG_SAVE); }
};

#endif
