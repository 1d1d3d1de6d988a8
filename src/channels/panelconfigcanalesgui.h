#ifndef TARVELA_PANELCONFIGCANALESGUI_H
#define TARVELA_PANELCONFIGCANALESGUI_H

#include <wx/panel.h>

class wxBitmapButton;
class wxButton;
class wxListCtrl;
class wxSplitterWindow;
class wxStaticText;
class wxTreeCtrl;

// Layout of the channel-configuration panel: a strip of two picture buttons, then the bus tree
// on the left of a splitter and the logical channels with the connection buttons on its right.
class PanelConfigCanalesGui : public wxPanel
{
public:
    PanelConfigCanalesGui(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                          long style);

protected:
    wxPanel* m_panelBotones;
    wxBitmapButton* m_bpActualizar;
    wxBitmapButton* m_bpProgramar;
    wxSplitterWindow* m_splitter;
    wxPanel* m_panelArbol;
    wxButton* m_btnBuscarSensores;
    wxButton* m_btnActualizarArbol;
    wxTreeCtrl* m_arbol;
    wxPanel* m_panelCanales;
    wxStaticText* m_lblSensor;
    wxListCtrl* m_lista;
    wxButton* m_btnConectar;
    wxButton* m_btnAutoConectar;
    wxButton* m_btnDesconectar;
    wxButton* m_btnDesconectarTodo;
    wxButton* m_btnProgramar;
    wxButton* m_btnSalir;

private:
    // The sash goes back to its place once the first layout has moved it.
    void OnSplitterIdle(wxIdleEvent& event);
};

#endif
