#ifndef TARVELA_PANELCONFIGCANALES_H
#define TARVELA_PANELCONFIGCANALES_H

#include "channels/panelconfigcanalesgui.h"

#include <boost/shared_ptr.hpp>
#include <map>
#include <wx/bitmap.h>
#include <wx/treebase.h>

class CanalFisico;
class DatosRed;
class Nodo;
class wxListEvent;
class wxTreeEvent;

// A 32 x 32 bitmap as it is; any other rescaled to 32 x 32.
wxBitmap ScaleBitmapTo32(const wxBitmap& bitmap);

// Shows the sensor network (the bus tree and the logical channels) and changes its connections:
// by hand, by name, or all off. Sends nothing to the station: the buttons that do are the
// hosting dialog's.
class PanelConfigCanales : public PanelConfigCanalesGui
{
public:
    // The tree's pictures.
    enum
    {
        IMAGEN_BUS = 0,
        IMAGEN_NODO = 1,
        IMAGEN_CANAL_CONECTADO = 2,
        IMAGEN_CANAL_LIBRE = 3,
    };

    PanelConfigCanales(wxWindow* parent, wxWindowID id, boost::shared_ptr<DatosRed> red,
                       const wxPoint& pos, const wxSize& size);

    bool Activate();
    void EnableButtons(bool enable);
    // After each network retrieval: the tree anew from the model.
    void RebuildTree();
    void RefreshCanalLogicoList();
    void RefreshCanalItems();
    bool IsCanalItem(const wxTreeItemId& item) const;
    boost::shared_ptr<CanalFisico> GetCanalFisico(const wxTreeItemId& item) const;

    // What a tree item shows: the node of a node item, the channel of a channel item.
    class DatosArbol : public wxTreeItemData
    {
    public:
        boost::shared_ptr<Nodo> m_nodo;
        boost::shared_ptr<CanalFisico> m_canal;
    };

private:
    void InitControls();
    void ResetTree();
    wxTreeItemId AddNodoItem(const boost::shared_ptr<Nodo>& nodo);
    wxTreeItemId AddCanalItem(const boost::shared_ptr<CanalFisico>& canal);
    void UpdateNodoItem(const wxTreeItemId& item);
    void UpdateCanalItem(const wxTreeItemId& item);
    void UpdateSensorLabel();
    DatosArbol* GetDatos(const wxTreeItemId& item) const;
    // After every change of the connections.
    void RefreshConnections();

    void OnTreeSelChanged(wxTreeEvent& event);
    void OnListItemSelected(wxListEvent& event);
    void OnListItemDeselected(wxListEvent& event);
    void OnConectar(wxCommandEvent& event);
    void OnAutoConectar(wxCommandEvent& event);
    void OnDesconectar(wxCommandEvent& event);
    void OnDesconectarTodo(wxCommandEvent& event);

    // Keep the shown nodes and channels alive until the tree is rebuilt.
    std::map<boost::shared_ptr<CanalFisico>, wxTreeItemId> m_itemsCanales;
    std::map<boost::shared_ptr<Nodo>, wxTreeItemId> m_itemsNodos;
    boost::shared_ptr<DatosRed> m_red;

    wxDECLARE_EVENT_TABLE();
};

#endif
