#ifndef TARVELA_PORTSETTINGSGUI_H
#define TARVELA_PORTSETTINGSGUI_H

#include "widgets/wholewindow.h"

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/sizer.h>

// What the layouts of the three link-settings dialogs share: boxes of labelled rows, the save
// button, a line, the centred "&Aceptar" and "&Cancelar", and three handlers that only skip.
class PortSettingsGui : public WholeDialog
{
public:
    PortSettingsGui(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                    const wxSize& size, long style);

protected:
    // A box holding a grid of rows; the controls of its rows are made with the box as parent.
    wxStaticBoxSizer* NewBox(const wxString& title, wxFlexGridSizer** grid);
    void AddRow(wxStaticBoxSizer* box, wxFlexGridSizer* grid, const wxString& label, wxWindow* control);
    // The save button at the end of saveIn (aligned right), then the line and the buttons after
    // content; sets the sizer.
    void FinishLayout(wxBoxSizer* content, wxSizer* saveIn);

    wxButton* m_botonGuardar;
    wxButton* m_botonAceptar;
    wxButton* m_botonCancelar;

    virtual void OnClose(wxCloseEvent& event) { event.Skip(); }
    virtual void OnGuardarConfiguracion(wxCommandEvent& event) { event.Skip(); }
    virtual void OnAceptar(wxCommandEvent& event) { event.Skip(); }

private:
    wxDECLARE_EVENT_TABLE();
};

#endif
