#include "channels/dlgconfigcanales.h"

#include "channels/dlgcalibracion.h"
#include "channels/dlgconectarcanalesorvane.h"
#include "channels/dlgrecuperarednodos.h"
#include "channels/panelconfigcanales.h"
#include "channels/red_nodos.h"
#include "dtlgmanager/dtlgmanager.h"
#include "ids.h"
#include "modalwindows.h"

#include <boost/make_shared.hpp>
#include <wx/sizer.h>
#include <wx/treectrl.h>

wxBEGIN_EVENT_TABLE(DlgConfigCanales, wxDialog)
    EVT_SHOW(DlgConfigCanales::OnShow)
    EVT_CLOSE(DlgConfigCanales::OnClose)
    EVT_BUTTON(ID_SALIR, DlgConfigCanales::OnSalir)
    EVT_BUTTON(ID_PROGRAMAR, DlgConfigCanales::OnProgramar)
    EVT_BUTTON(ID_BUSCAR_SENSORES, DlgConfigCanales::OnBuscarSensores)
    EVT_BUTTON(ID_ACTUALIZAR_ARBOL, DlgConfigCanales::OnActualizarArbol)
    EVT_TREE_ITEM_RIGHT_CLICK(ID_ARBOL, DlgConfigCanales::OnTreeItemRightClick)
wxEND_EVENT_TABLE()

DlgConfigCanales::DlgConfigCanales(wxWindow* parent, wxWindowID id, OrvaneManager* manager)
    : WholeDialog(parent, id, L"Configuraci\u00F3n de canales", wxDefaultPosition, wxDefaultSize,
                  wxDEFAULT_DIALOG_STYLE | wxMAXIMIZE_BOX | wxRESIZE_BORDER),
      m_manager(manager), m_prevHandler(manager->GetHandler()), m_red(boost::make_shared<DatosRed>()),
      m_redCompleta(false)
{
    m_manager->SetHandler(this);
    m_panel = new PanelConfigCanales(this, wxID_ANY, m_red, wxDefaultPosition, wxDefaultSize);
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_panel, 1, wxEXPAND, 0);
    // Room for the whole panel also where the window cannot be maximised.
    SetSizerAndFit(sizer);
    m_panel->Activate();
    // The network is read as the dialog shows, before the caller's modal run starts.
    Show();
}

DlgConfigCanales::~DlgConfigCanales() = default;

void DlgConfigCanales::Finish(int code)
{
    m_manager->SetHandler(m_prevHandler);
    EndModalRun(this, code);
}

void DlgConfigCanales::OnShow(wxShowEvent& event)
{
    if (!FirstShow(event))
        return;
    Maximize();
    RefreshNetwork();
}

int DlgConfigCanales::RunChild(wxDialog* dialog, const wxString& failure)
{
    const int result = dialog->ShowModal();
    dialog->Destroy();
    if (result == RESULT_ERROR && !failure.empty())
        Warn(failure, wxICON_ERROR);
    return result;
}

void DlgConfigCanales::Warn(const wxString& text, long icon)
{
    ShowMessageBox(this, text, GetTitle(), wxOK | icon);
}

// What was read is shown, also when it is not the whole network; the failure is said over it.
void DlgConfigCanales::RefreshNetwork()
{
    const int result = RunChild(new DlgRecuperaRedNodos(this, wxID_ANY, m_manager, m_red,
                                                        DlgRecuperaRedNodos::MODO_RECUPERAR_RED),
                                wxEmptyString);
    m_redCompleta = result == RESULT_OK;
    m_panel->RebuildTree();
    m_panel->RefreshCanalLogicoList();
    if (result != RESULT_ERROR)
        return;
    wxString text = L"No se ha podido recuperar la información de red del equipo.";
    for (const boost::shared_ptr<Nodo>& nodo : m_red->m_nodos)
        if (!nodo->IsComplete())
            text += wxString::Format(L"\nNodo \"%s\" (ID: %d): canales anunciados %d, recibidos %d.",
                                     nodo->m_nombre, nodo->m_id, nodo->m_numCanales,
                                     static_cast<int>(nodo->m_canales.size()));
    Warn(text, wxICON_ERROR);
}

void DlgConfigCanales::SearchSensors()
{
    RunChild(new DlgRecuperaRedNodos(this, wxID_ANY, m_manager, m_red,
                                     DlgRecuperaRedNodos::MODO_BUSCAR_SENSORES),
             L"No se ha podido completar la búsqueda de sensores.");
    // The search leaves the model without the program's channels and the bus may have changed:
    // the list shows that, and the wiring waits for a new reading of the network.
    m_redCompleta = false;
    m_panel->RefreshCanalLogicoList();
    m_panel->RefreshCanalItems();
}

void DlgConfigCanales::OnActualizarArbol(wxCommandEvent&)
{
    RefreshNetwork();
}

void DlgConfigCanales::OnBuscarSensores(wxCommandEvent&)
{
    SearchSensors();
}

// Sending the wiring first takes every channel off in the station: never from a model that
// does not hold the station's whole network and program, and only once the user knows which
// connections of the station the model cannot give back.
void DlgConfigCanales::OnProgramar(wxCommandEvent&)
{
    if (!m_redCompleta) {
        Warn(L"La información de red no está completa. Pulse \"Actualizar \u00C1rbol\" antes de "
             L"programar los canales.",
             wxICON_WARNING);
        return;
    }
    if (m_red->GetNumCanalesLogicos() == 0) {
        Warn(L"El programa del equipo no tiene canales lógicos: no hay conexiones que programar.",
             wxICON_WARNING);
        return;
    }
    const std::vector<boost::shared_ptr<CanalFisico>> perdidas = m_red->GetConexionesPerdidas();
    if (!perdidas.empty() &&
        ShowMessageBox(this, LostConnectionsQuestion(perdidas), GetTitle(),
                        wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION) != wxYES)
        return;
    const int result = RunChild(new DlgConectarCanalesOrvane(this, wxID_ANY, m_manager, m_red),
                                L"Error al programar los canales: el equipo no ha recibido todas "
                                L"las conexiones.");
    if (result == RESULT_CANCELLED)
        Warn(L"Programación de canales interrumpida: el equipo no ha recibido todas las conexiones.",
             wxICON_WARNING);
}

wxString DlgConfigCanales::LostConnectionsQuestion(const std::vector<boost::shared_ptr<CanalFisico>>& perdidas) const
{
    // A channel as the user finds it in the tree and the list.
    auto describe = [](const CanalFisico& canal) {
        const boost::shared_ptr<Nodo> nodo = canal.GetNodo();
        return nodo ? canal.m_nombre + " (" + UbicacionCanal(*nodo, canal) + ")" : canal.m_nombre;
    };
    wxString text = L"Al programar, estos canales del equipo quedarán sin conectar:";
    for (const boost::shared_ptr<CanalFisico>& canal : perdidas) {
        const int index = canal->m_canalLogico;
        text += "\n" + describe(*canal) + wxString::Format(L", conectado al canal lógico %d, ", index);
        if (const boost::shared_ptr<CanalFisico> holder = m_red->GetConexion(index))
            text += L"que pasa a " + describe(*holder);
        else
            text += L"que el programa no tiene";
    }
    return text + L"\n\n¿Desea programar los canales?";
}

void DlgConfigCanales::OnTreeItemRightClick(wxTreeEvent& event)
{
    const wxTreeItemId item = event.GetItem();
    if (!m_panel->IsCanalItem(item))
        return;
    const boost::shared_ptr<CanalFisico> canal = m_panel->GetCanalFisico(item);
    const boost::shared_ptr<Nodo> nodo = canal ? canal->GetNodo() : boost::shared_ptr<Nodo>();
    if (!nodo)
        return;
    // The calibration says its own failures.
    RunChild(new DlgCalibracion(this, m_manager, nodo->m_direccion, canal->m_numero), wxEmptyString);
}

void DlgConfigCanales::OnSalir(wxCommandEvent&)
{
    RequestClose(RESULT_CANCELLED);
}

void DlgConfigCanales::OnClose(wxCloseEvent&)
{
    RequestClose(RESULT_CANCELLED);
}
