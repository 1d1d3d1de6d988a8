/*
 * Shows a shared DatosRed model as a bus tree of nodes and their physical channels, and as a list
 * of logical channels. It edits the model's connections from the buttons. Both selections live in
 * the model, not in the controls: the tree sets the physical one and the list sets the logical
 * one, and the buttons act on them. Every connection change is followed by RefreshConnections,
 * which redraws the list and relabels every channel item. Tree items carry DatosArbol data, and
 * two maps lead from model objects to their items. Nothing can be used until Activate.
 */
#include "channels/panelconfigcanales.h"

#include "channels/autoconexion.h"
#include "channels/red_nodos.h"
#include "ids.h"

#include "arbol_bus.xpm"
#include "arbol_nodo.xpm"
#include "canal_conectado.xpm"
#include "canal_libre.xpm"

#include <wx/button.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/stattext.h>
#include <wx/treectrl.h>

// For example, a 16 x 16 bitmap comes back as a 32 x 32 copy, while a 32 x 32 one is returned as
// it is.
wxBitmap ScaleBitmapTo32(const wxBitmap& bitmap)
{
    if (bitmap.IsOk() && bitmap.GetWidth() == 32 && bitmap.GetHeight() == 32)
        return bitmap;
    // A bad bitmap becomes one pixel stretched to 32 x 32, so the image list still gets an entry
    // and the later indices keep their places.
    wxImage image = bitmap.IsOk() ? bitmap.ConvertToImage() : wxImage(1, 1);
    image.Rescale(32, 32, wxIMAGE_QUALITY_NORMAL);
    return wxBitmap(image);
}

wxBEGIN_EVENT_TABLE(PanelConfigCanales, PanelConfigCanalesGui)
    EVT_TREE_SEL_CHANGED(wxID_ANY, PanelConfigCanales::OnTreeSelChanged)
    EVT_LIST_ITEM_SELECTED(wxID_ANY, PanelConfigCanales::OnListItemSelected)
    EVT_LIST_ITEM_DESELECTED(wxID_ANY, PanelConfigCanales::OnListItemDeselected)
    EVT_BUTTON(ID_CONEXION_DIRECTA, PanelConfigCanales::OnConectar)
    EVT_BUTTON(ID_AUTO_CONECTAR, PanelConfigCanales::OnAutoConectar)
    EVT_BUTTON(ID_DESCONECTAR, PanelConfigCanales::OnDesconectar)
    EVT_BUTTON(ID_DESCONECTAR_TODO, PanelConfigCanales::OnDesconectarTodo)
wxEND_EVENT_TABLE()

PanelConfigCanales::PanelConfigCanales(wxWindow* parent, wxWindowID id,
                                       boost::shared_ptr<DatosRed> red, const wxPoint& pos,
                                       const wxSize& size)
    : PanelConfigCanalesGui(parent, id, pos, size, wxTAB_TRAVERSAL), m_red(red)
{
    wxASSERT(m_red);
    InitControls();
    // The tree, the list and the main buttons stay off until Activate.
    EnableButtons(false);
}

bool PanelConfigCanales::Activate()
{
    EnableButtons(true);
    RefreshCanalLogicoList();
    return true;
}

void PanelConfigCanales::EnableButtons(bool enable)
{
    for (wxWindow* w : std::initializer_list<wxWindow*>{m_arbol, m_lista, m_btnBuscarSensores,
                                                        m_btnActualizarArbol, m_btnConectar,
                                                        m_btnDesconectar, m_btnProgramar})
        w->Enable(enable);
}

void PanelConfigCanales::InitControls()
{
    m_lista->InsertColumn(0, "Posicion");
    m_lista->InsertColumn(1, "Nombre");
    m_lista->InsertColumn(2, L"Canal F\u00EDsico");

    wxImageList* images = new wxImageList(32, 32);
    // The order must match the IMAGEN_ values, bus 0, node 1, connected 2, free 3, because items
    // name their picture by index.
    for (const char* const* xpm : {arbol_bus_xpm, arbol_nodo_xpm, canal_conectado_xpm, canal_libre_xpm})
        images->Add(ScaleBitmapTo32(wxBitmap(xpm)));
    // Assign hands the list to the tree, which deletes it.
    m_arbol->AssignImageList(images);

    ResetTree();
}

void PanelConfigCanales::ResetTree()
{
    // Deleting the items deletes their DatosArbol data, and clearing the maps drops the panel's
    // references to the model objects.
    m_arbol->DeleteAllItems();
    m_itemsCanales.clear();
    m_itemsNodos.clear();
    // The root has no item data; GetDatos and every handler treat it as nothing.
    m_arbol->AddRoot("Bus", IMAGEN_BUS);
}

void PanelConfigCanales::RebuildTree()
{
    ResetTree();
    for (const boost::shared_ptr<Nodo>& nodo : m_red->m_nodos) {
        AddNodoItem(nodo);
        // The channels the station sent, also when the node announced more.
        for (const boost::shared_ptr<CanalFisico>& canal : nodo->m_canales)
            AddCanalItem(canal);
    }
}

wxTreeItemId PanelConfigCanales::AddNodoItem(const boost::shared_ptr<Nodo>& nodo)
{
    const wxTreeItemId root = m_arbol->GetRootItem();
    DatosArbol* datos = new DatosArbol;
    datos->m_nodo = nodo;
    const wxTreeItemId item = m_arbol->AppendItem(root, wxEmptyString, -1, -1, datos);
    // Each added item opens its parent, so the whole tree shows expanded after a rebuild.
    if (!m_arbol->IsExpanded(root))
        m_arbol->Expand(root);
    m_itemsNodos[nodo] = item;
    UpdateNodoItem(item);
    return item;
}

wxTreeItemId PanelConfigCanales::AddCanalItem(const boost::shared_ptr<CanalFisico>& canal)
{
    // A channel whose node has no item gets no item, and an invalid id comes back.
    const auto parent = m_itemsNodos.find(canal->GetNodo());
    if (parent == m_itemsNodos.end())
        return wxTreeItemId();
    DatosArbol* datos = new DatosArbol;
    datos->m_canal = canal;
    const wxTreeItemId item = m_arbol->AppendItem(parent->second, wxEmptyString, -1, -1, datos);
    if (!m_arbol->IsExpanded(parent->second))
        m_arbol->Expand(parent->second);
    m_itemsCanales[canal] = item;
    UpdateCanalItem(item);
    return item;
}

PanelConfigCanales::DatosArbol* PanelConfigCanales::GetDatos(const wxTreeItemId& item) const
{
    // Only DatosArbol data is ever attached, which makes the cast hold; an invalid item or the
    // root gives null.
    return item.IsOk() ? static_cast<DatosArbol*>(m_arbol->GetItemData(item)) : nullptr;
}

void PanelConfigCanales::UpdateNodoItem(const wxTreeItemId& item)
{
    DatosArbol* datos = GetDatos(item);
    if (!datos || !datos->m_nodo)
        return;
    m_arbol->SetItemText(item, datos->m_nodo->m_nombre);
    m_arbol->SetItemImage(item, IMAGEN_NODO);
}

void PanelConfigCanales::UpdateCanalItem(const wxTreeItemId& item)
{
    DatosArbol* datos = GetDatos(item);
    if (!datos || !datos->m_canal)
        return;
    const CanalFisico& canal = *datos->m_canal;
    wxString text = canal.m_nombre;
    // A negative logical index means a free channel. For example, channel T1 wired to logical
    // channel 3 named Temp shows "T1 <-> Temp (3)". If index 3 has no logical channel, it shows
    // just "T1", still with the connected picture.
    if (canal.m_canalLogico < 0) {
        m_arbol->SetItemImage(item, IMAGEN_CANAL_LIBRE);
    } else {
        if (boost::shared_ptr<CanalLogico> logico = m_red->GetCanalLogico(canal.m_canalLogico))
            text << " <-> " << logico->m_nombre << wxString::Format(" (%d)", canal.m_canalLogico);
        m_arbol->SetItemImage(item, IMAGEN_CANAL_CONECTADO);
    }
    m_arbol->SetItemText(item, text);
}

void PanelConfigCanales::RefreshCanalItems()
{
    for (const auto& entry : m_itemsCanales)
        UpdateCanalItem(entry.second);
}

void PanelConfigCanales::RefreshCanalLogicoList()
{
    // The selection is read before the rows are deleted and put back afterwards, so rebuilding the
    // list does not lose it.
    const int selected = m_red->m_canalLogicoSeleccionado;
    m_lista->DeleteAllItems();
    // Row i is logical channel i, and its first column shows that index.
    for (int i = 0; i < m_red->GetNumCanalesLogicos(); ++i) {
        const long row = m_lista->InsertItem(i, wxString::Format("%d", i));
        m_lista->SetItem(row, 1, m_red->GetCanalLogico(i)->m_nombre);
        const boost::shared_ptr<CanalFisico> canal = m_red->GetConexion(i);
        const boost::shared_ptr<Nodo> nodo = canal ? canal->GetNodo() : boost::shared_ptr<Nodo>();
        // A logical channel with no physical channel, or with a channel that has no node, shows
        // "<no conectado>".
        m_lista->SetItem(row, 2, canal && nodo ? UbicacionCanal(*nodo, *canal) : wxString("<no conectado>"));
    }
    // Whole names and connections, never cut.
    for (int column : {1, 2})
        m_lista->SetColumnWidth(column, wxLIST_AUTOSIZE_USEHEADER);
    // The buttons act on the logical channel shown selected: the selection stays on its row, or
    // goes with it when the row has gone.
    m_red->SelectCanalLogico(selected);
    // The model's own value decides whether a row is shown selected. A selection it did not keep,
    // such as row 5 of a list that now has 4 rows, shows none.
    if (m_red->m_canalLogicoSeleccionado >= 0) {
        m_lista->SetItemState(selected, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                              wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        m_lista->EnsureVisible(selected);
    }
}

bool PanelConfigCanales::IsCanalItem(const wxTreeItemId& item) const
{
    const wxTreeItemId root = m_arbol->GetRootItem();
    if (!item.IsOk() || item == root)
        return false;
    // Nodes are the root's children, so any other item below the root is a channel.
    return m_arbol->GetItemParent(item) != root;
}

boost::shared_ptr<CanalFisico> PanelConfigCanales::GetCanalFisico(const wxTreeItemId& item) const
{
    DatosArbol* datos = GetDatos(item);
    return datos ? datos->m_canal : boost::shared_ptr<CanalFisico>();
}

void PanelConfigCanales::UpdateSensorLabel()
{
    // The physical selection is held weakly; once its channel is gone, or when no channel is
    // selected, the label keeps its last text.
    const boost::shared_ptr<CanalFisico> canal = m_red->m_canalFisicoSeleccionado.lock();
    const boost::shared_ptr<Nodo> nodo = canal ? canal->GetNodo() : boost::shared_ptr<Nodo>();
    if (!nodo)
        return;
    m_lblSensor->SetLabel("Sensor: " + nodo->m_nombre + wxString::Format("    ID: %d", nodo->m_id));
    // The label's width changes with the name, so the pane is laid out again.
    m_panelCanales->Layout();
}

void PanelConfigCanales::RefreshConnections()
{
    RefreshCanalLogicoList();
    RefreshCanalItems();
}

void PanelConfigCanales::OnTreeSelChanged(wxTreeEvent& event)
{
    DatosArbol* datos = GetDatos(event.GetItem());
    if (!datos)
        return;
    // Choosing a node item stores an empty channel, so Conectar then does nothing until a channel
    // is chosen.
    m_red->m_canalFisicoSeleccionado = datos->m_canal;
    UpdateSensorLabel();
}

void PanelConfigCanales::OnListItemSelected(wxListEvent& event)
{
    m_red->SelectCanalLogico(static_cast<int>(event.GetIndex()));
    UpdateSensorLabel();
}

// A click beside the rows leaves none shown selected: none is selected then.
void PanelConfigCanales::OnListItemDeselected(wxListEvent& event)
{
    if (event.GetIndex() == m_red->m_canalLogicoSeleccionado)
        m_red->SelectCanalLogico(-1);
}

void PanelConfigCanales::OnConectar(wxCommandEvent&)
{
    const boost::shared_ptr<CanalFisico> canal = m_red->m_canalFisicoSeleccionado.lock();
    // Both a logical and a physical selection are needed. Without them nothing changes, but the
    // views are still redrawn.
    if (m_red->m_canalLogicoSeleccionado >= 0 && canal)
        m_red->Connect(canal, m_red->m_canalLogicoSeleccionado);
    RefreshConnections();
}

void PanelConfigCanales::OnDesconectar(wxCommandEvent&)
{
    m_red->Disconnect(m_red->m_canalLogicoSeleccionado);
    RefreshConnections();
}

void PanelConfigCanales::OnDesconectarTodo(wxCommandEvent&)
{
    m_red->DisconnectAll();
    RefreshConnections();
}

void PanelConfigCanales::OnAutoConectar(wxCommandEvent&)
{
    // Wiring by name is left to AutoConectar over the whole model; the panel only redraws.
    AutoConectar(*m_red);
    RefreshConnections();
}
