/*
 * Builds the channel configuration panel. A strip of two picture buttons sits above a splitter: on
 * the left are the search and refresh buttons over the bus tree, and on the right are the sensor
 * label, the logical-channel list, the connection buttons, Programar and Salir. The picture
 * buttons share ids with the text buttons Actualizar Árbol and Programar, so one handler serves
 * both. The splitter is given a minimum width and its sash is set again on the first idle event.
 */
#include "channels/panelconfigcanalesgui.h"

#include "actualizar_arbol.xpm"
#include "ids.h"
#include "programar_canales.xpm"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/treectrl.h>

#include <algorithm>

namespace {

// The sash's place in pixels, and the width the left pane keeps.
const int kSashPosition = 400;

// A button at least width pixels wide, and wider when its label needs it (fonts differ).
wxButton* TextButton(wxWindow* parent, wxWindowID id, const wxString& label, int width)
{
    wxButton* button = new wxButton(parent, id, label);
    // With a width of 100 and a label that needs 120, the button is 120 wide; with one that needs
    // 80, it is 100.
    button->SetMinSize(wxSize(std::max(width, button->GetBestSize().x), -1));
    return button;
}

wxBitmapButton* PictureButton(wxWindow* parent, wxWindowID id, const char* const* xpm)
{
    // The buttons are a fixed 28 x 28, whatever the size of the picture.
    return new wxBitmapButton(parent, id, wxBitmap(xpm), wxDefaultPosition, wxSize(28, 28));
}

} // namespace

PanelConfigCanalesGui::PanelConfigCanalesGui(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                             const wxSize& size, long style)
    : wxPanel(parent, id, pos, size, style, "panel")
{
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);

    m_panelBotones = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "panel");
    wxBoxSizer* strip = new wxBoxSizer(wxHORIZONTAL);
    m_bpActualizar = PictureButton(m_panelBotones, ID_ACTUALIZAR_ARBOL, actualizar_arbol_xpm);
    strip->Add(m_bpActualizar, 0, wxALL, 2);
    m_bpProgramar = PictureButton(m_panelBotones, ID_PROGRAMAR, programar_canales_xpm);
    strip->Add(m_bpProgramar, 0, wxALL, 2);
    m_panelBotones->SetSizer(strip);
    sizer->Add(m_panelBotones, 0, wxEXPAND | wxALL, 5);

    m_splitter = new wxSplitterWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                      wxSP_3D | wxSP_BORDER, "splitter");
    // The position passed to SplitVertically can be lost while the splitter has no real size yet,
    // so it is set again on the first idle event.
    m_splitter->Bind(wxEVT_IDLE, &PanelConfigCanalesGui::OnSplitterIdle, this);

    m_panelArbol = new wxPanel(m_splitter, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    wxBoxSizer* left = new wxBoxSizer(wxVERTICAL);
    wxBoxSizer* treeButtons = new wxBoxSizer(wxHORIZONTAL);
    m_btnBuscarSensores = new wxButton(m_panelArbol, ID_BUSCAR_SENSORES, "Buscar Sensores");
    treeButtons->Add(m_btnBuscarSensores, 0, wxALL, 5);
    m_btnActualizarArbol = new wxButton(m_panelArbol, ID_ACTUALIZAR_ARBOL, L"Actualizar \u00C1rbol");
    treeButtons->Add(m_btnActualizarArbol, 0, wxALL, 5);
    left->Add(treeButtons, 0, wxEXPAND | wxALL, 5);
    m_arbol = new wxTreeCtrl(m_panelArbol, ID_ARBOL, wxDefaultPosition, wxDefaultSize,
                             wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT, wxDefaultValidator, "treeCtrl");
    left->Add(m_arbol, 1, wxEXPAND | wxALL, 5);
    m_panelArbol->SetSizer(left);

    m_panelCanales = new wxPanel(m_splitter, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    wxBoxSizer* right = new wxBoxSizer(wxVERTICAL);
    wxBoxSizer* sensorRow = new wxBoxSizer(wxHORIZONTAL);
    m_lblSensor = new wxStaticText(m_panelCanales, wxID_ANY, "Sensor:  ");
    sensorRow->Add(m_lblSensor, 0, wxALL, 5);
    right->Add(sensorRow, 0, wxEXPAND, 5);
    m_lista = new wxListCtrl(m_panelCanales, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                             wxLC_REPORT | wxLC_SINGLE_SEL, wxDefaultValidator, "listCtrl");
    right->Add(m_lista, 1, wxEXPAND | wxALL, 5);
    right->Add(new wxStaticLine(m_panelCanales, wxID_ANY), 0, wxEXPAND | wxALL, 5);

    wxBoxSizer* buttonRow = new wxBoxSizer(wxHORIZONTAL);
    wxGridSizer* grid = new wxGridSizer(2, 2, 0, 0);
    m_btnConectar = TextButton(m_panelCanales, ID_CONEXION_DIRECTA, "Conectar", 100);
    m_btnConectar->SetToolTip(L"Conecta el f\u00EDsico y l\u00F3gico seleccionados");
    m_btnAutoConectar = TextButton(m_panelCanales, ID_AUTO_CONECTAR, "Auto Conectar", 100);
    m_btnDesconectar = TextButton(m_panelCanales, ID_DESCONECTAR, "Desconectar", 100);
    m_btnDesconectarTodo = TextButton(m_panelCanales, ID_DESCONECTAR_TODO, "Desconectar Todo", 100);
    for (wxButton* b : {m_btnConectar, m_btnAutoConectar, m_btnDesconectar, m_btnDesconectarTodo})
        grid->Add(b, 0, wxALL, 5);
    buttonRow->Add(grid, 0, wxEXPAND, 5);
    // The spacer pushes Programar and Salir to the right edge, below the grid.
    buttonRow->AddStretchSpacer();
    m_btnProgramar = TextButton(m_panelCanales, ID_PROGRAMAR, "Programar", 70);
    buttonRow->Add(m_btnProgramar, 0, wxALIGN_BOTTOM | wxALL, 5);
    m_btnSalir = TextButton(m_panelCanales, ID_SALIR, "Salir", 70);
    buttonRow->Add(m_btnSalir, 0, wxALIGN_BOTTOM | wxALL, 5);
    right->Add(buttonRow, 0, wxEXPAND, 5);
    m_panelCanales->SetSizer(right);

    m_splitter->SplitVertically(m_panelArbol, m_panelCanales, kSashPosition);
    // The splitter asks only for its panes' own widths, yet the left one is held at the sash:
    // a window of the asked size would squeeze the right one, "Salir" included, to nothing.
    m_splitter->SetMinSize(wxSize(kSashPosition + m_splitter->GetSashSize() +
                                      2 * m_splitter->GetBorderSize() + m_panelCanales->GetBestSize().x,
                                  -1));
    // For example, with a 5-pixel sash, 2-pixel borders and a right pane that needs 300, the
    // splitter asks for at least 400 + 5 + 4 + 300 = 709 pixels.
    sizer->Add(m_splitter, 1, wxEXPAND | wxALL, 5);

    SetSizer(sizer);
    Layout();
}

void PanelConfigCanalesGui::OnSplitterIdle(wxIdleEvent& event)
{
    // Passing true redraws the splitter at once.
    m_splitter->SetSashPosition(kSashPosition, true);
    // The handler removes itself, so this happens only on the first idle event.
    m_splitter->Unbind(wxEVT_IDLE, &PanelConfigCanalesGui::OnSplitterIdle, this);
    // Skip lets other idle handlers still see the event.
    event.Skip();
}
