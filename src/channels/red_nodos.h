#ifndef TARVELA_RED_NODOS_H
#define TARVELA_RED_NODOS_H

#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>
#include <vector>
#include <wx/string.h>

struct NodeInfo;
struct ChannelInfo;
class SensorDescriptor;

class Nodo;

// One physical channel of a sensor node.
class CanalFisico
{
public:
    CanalFisico(const boost::shared_ptr<Nodo>& nodo, const ChannelInfo& info);

    // Empty once the node is gone.
    boost::shared_ptr<Nodo> GetNodo() const { return m_nodo.lock(); }

    boost::weak_ptr<Nodo> m_nodo;
    wxString m_nombre;
    wxString m_texto;
    int m_numero;      // within its node, from 0: the channel argument of the station's commands
    int m_canalLogico; // -1 when not connected
};

// One sensor node on the station's bus.
class Nodo
{
public:
    explicit Nodo(const NodeInfo& info);

    // The channels the station sent, whatever the node record announced: a node cut short by a
    // damaged stream has fewer, and nothing past them is ever read.
    boost::shared_ptr<CanalFisico> GetCanal(int index) const;
    // The station sent as many channel records as the node record announced.
    bool IsComplete() const { return static_cast<int>(m_canales.size()) == m_numCanales; }

    std::vector<boost::shared_ptr<CanalFisico>> m_canales;
    wxString m_nombre;
    int m_id;         // the number shown to the user
    int m_numCanales; // as the node record announces it
    int m_direccion;  // the node argument of the station's commands
};

// One logical channel (sensor) of the user program.
class CanalLogico
{
public:
    explicit CanalLogico(const SensorDescriptor& descriptor);

    wxString m_nombre;
    wxString m_unidades;
    int m_periodo;
    int m_tipoEstadistica;
};

// The station's sensor network: nodes with their physical channels, the program's logical
// channels, and for each logical channel the physical channel connected to it. No lock: a
// retrieval fills it on the worker thread while the windows leave it alone.
class DatosRed
{
public:
    DatosRed();

    // A retrieval drops the nodes and adds the new ones in between.
    void BeginConstruction();
    void EndConstruction();
    boost::shared_ptr<Nodo> AddNodo(const NodeInfo& info);
    boost::shared_ptr<CanalFisico> AddCanalFisico(const boost::shared_ptr<Nodo>& nodo,
                                                  const ChannelInfo& info);
    boost::shared_ptr<CanalLogico> AddCanalLogico(const SensorDescriptor& descriptor);
    // Sets the links from the channels' own logical indexes; empties none.
    void RebuildConnections();

    int GetNumNodos() const { return static_cast<int>(m_nodos.size()); }
    boost::shared_ptr<Nodo> GetNodo(int index) const;
    int GetNumCanalesLogicos() const { return static_cast<int>(m_canalesLogicos.size()); }
    boost::shared_ptr<CanalLogico> GetCanalLogico(int index) const;
    boost::shared_ptr<CanalFisico> GetConexion(int index) const;
    // The lowest logical index linked to that very channel object; -1 when none.
    int FindConexion(const boost::shared_ptr<CanalFisico>& canal) const;

    // Both sides of a link change together; a channel moves rather than being linked twice.
    // Freeing a logical channel also clears the channels whose claim on it lost to another's.
    void Connect(const boost::shared_ptr<CanalFisico>& canal, int index);
    void Disconnect(int index);
    void Disconnect(const boost::shared_ptr<CanalFisico>& canal);
    // Also clears the channels that claim an index beyond the logical channels, so that no
    // channel is left showing a link.
    void DisconnectAll();

    void SelectCanalLogico(int index);
    // The channels keep their indexes, so re-adding the logical channels brings the links back.
    void ClearCanalesLogicos();

    bool IsValidIndex(int index) const { return index >= 0 && index < GetNumCanalesLogicos(); }

    // Every node holds the channels its record announced.
    bool AllNodesComplete() const;
    // The channels whose own logical index the links do not give them: two claiming one index,
    // or an index beyond the logical channels. Sending the links leaves them unconnected.
    std::vector<boost::shared_ptr<CanalFisico>> GetConexionesPerdidas() const;

    bool m_enConstruccion;
    int m_canalLogicoSeleccionado;
    boost::weak_ptr<CanalFisico> m_canalFisicoSeleccionado;
    std::vector<boost::shared_ptr<Nodo>> m_nodos;
    std::vector<boost::shared_ptr<CanalLogico>> m_canalesLogicos;
    std::vector<boost::weak_ptr<CanalFisico>> m_conexiones;
};

// Where a channel is, as the user reads it: "Nodo: 00017 Canal: 2".
wxString UbicacionCanal(const Nodo& nodo, const CanalFisico& canal);

#endif
