/*
 * Keeps the sensor network as two sides joined by links. Nodes own their physical channels through
 * shared pointers, and each channel holds a weak pointer back to its node and the logical index it
 * claims. DatosRed holds the logical channels with one weak link per logical index. A retrieval
 * runs BeginConstruction, AddNodo and AddCanalFisico, then EndConstruction, while each logical
 * channel added rebuilds the links from the channels' claims. Connect and Disconnect change link
 * and claim together, and GetConexionesPerdidas reports the claims that no link backs.
 */
#include "channels/red_nodos.h"

#include "decoders/netinfo_types.h"
#include "decoders/orvaneprogparser.h"
#include "streams/cp1252.h"

#include <algorithm>
#include <boost/make_shared.hpp>
#include <wx/debug.h>

namespace {

// Leaves unconnected every channel of the nodes whose logical index passes the test.
template <class Test>
void ClearClaims(const std::vector<boost::shared_ptr<Nodo>>& nodos, Test claimed)
{
    // Walks every channel of every node, linked or not, so a matching claim becomes -1 even when
    // no link backs it.
    for (const boost::shared_ptr<Nodo>& nodo : nodos)
        for (const boost::shared_ptr<CanalFisico>& canal : nodo->m_canales)
            if (claimed(canal->m_canalLogico))
                canal->m_canalLogico = -1;
}

} // namespace

CanalFisico::CanalFisico(const boost::shared_ptr<Nodo>& nodo, const ChannelInfo& info)
    : m_nodo(nodo), m_nombre(Cp1252ToWx(info.m_name)), m_texto(Cp1252ToWx(info.m_text)),
      m_numero(info.m_channel), m_canalLogico(info.m_logicalChannel)
{
}

Nodo::Nodo(const NodeInfo& info)
    : m_nombre(Cp1252ToWx(info.m_name)), m_id(info.m_id), m_numCanales(info.m_numChannels),
      m_direccion(info.m_address)
{
}

boost::shared_ptr<CanalFisico> Nodo::GetCanal(int index) const
{
    // Negative or too-large indexes give an empty pointer; m_canales may hold fewer entries than
    // m_numCanales, so callers cannot bound the index by the announced count.
    if (index < 0 || index >= static_cast<int>(m_canales.size()))
        return boost::shared_ptr<CanalFisico>();
    return m_canales[index];
}

CanalLogico::CanalLogico(const SensorDescriptor& descriptor)
    : m_nombre(Cp1252ToWx(descriptor.GetName())), m_unidades(Cp1252ToWx(descriptor.GetUnits())),
      m_periodo(descriptor.GetStatisticsPeriod()), m_tipoEstadistica(descriptor.GetStatisticsType())
{
}

DatosRed::DatosRed() : m_enConstruccion(false), m_canalLogicoSeleccionado(-1)
{
}

void DatosRed::BeginConstruction()
{
    wxASSERT_MSG(!m_enConstruccion, "!m_enConstruccion");
    // The links in m_conexiones are left as they are: each is weak, so GetConexion reads it as
    // empty once no shared pointer to the old channel is left.
    m_nodos.clear();
    m_enConstruccion = true;
}

void DatosRed::EndConstruction()
{
    wxASSERT_MSG(m_enConstruccion, "m_enConstruccion");
    m_enConstruccion = false;
}

boost::shared_ptr<Nodo> DatosRed::AddNodo(const NodeInfo& info)
{
    wxASSERT_MSG(m_enConstruccion, "m_enConstruccion");
    boost::shared_ptr<Nodo> nodo = boost::make_shared<Nodo>(info);
    m_nodos.push_back(nodo);
    return nodo;
}

boost::shared_ptr<CanalFisico> DatosRed::AddCanalFisico(const boost::shared_ptr<Nodo>& nodo,
                                                        const ChannelInfo& info)
{
    wxASSERT_MSG(m_enConstruccion, "m_enConstruccion");
    wxASSERT(nodo);
    boost::shared_ptr<CanalFisico> canal = boost::make_shared<CanalFisico>(nodo, info);
    nodo->m_canales.push_back(canal);
    // With two channels claiming one index, the one added later takes the link and the earlier one
    // keeps its claim, which GetConexionesPerdidas then reports. A claim beyond the logical
    // channels gets no link here; a later AddCanalLogico reaches it through RebuildConnections.
    if (IsValidIndex(canal->m_canalLogico))
        m_conexiones[canal->m_canalLogico] = canal;
    return canal;
}

boost::shared_ptr<CanalLogico> DatosRed::AddCanalLogico(const SensorDescriptor& descriptor)
{
    boost::shared_ptr<CanalLogico> canal = boost::make_shared<CanalLogico>(descriptor);
    m_canalesLogicos.push_back(canal);
    // Keeps m_conexiones as long as m_canalesLogicos, which every IsValidIndex-guarded access
    // relies on. The rebuild then links channels whose claim has just become valid: with 3 logical
    // channels a claim on 3 has no link, and adding a fourth links it.
    m_conexiones.push_back(boost::weak_ptr<CanalFisico>());
    RebuildConnections();
    return canal;
}

void DatosRed::RebuildConnections()
{
    // Nodes and channels are walked in order, so when two channels claim one index, the last one
    // walked holds the link.
    for (const boost::shared_ptr<Nodo>& nodo : m_nodos)
        for (const boost::shared_ptr<CanalFisico>& canal : nodo->m_canales)
            if (IsValidIndex(canal->m_canalLogico))
                m_conexiones[canal->m_canalLogico] = canal;
}

boost::shared_ptr<Nodo> DatosRed::GetNodo(int index) const
{
    if (index < 0 || index >= GetNumNodos())
        return boost::shared_ptr<Nodo>();
    return m_nodos[index];
}

boost::shared_ptr<CanalLogico> DatosRed::GetCanalLogico(int index) const
{
    if (!IsValidIndex(index))
        return boost::shared_ptr<CanalLogico>();
    return m_canalesLogicos[index];
}

boost::shared_ptr<CanalFisico> DatosRed::GetConexion(int index) const
{
    if (!IsValidIndex(index))
        return boost::shared_ptr<CanalFisico>();
    // lock gives an empty pointer once the linked channel object is gone.
    return m_conexiones[index].lock();
}

int DatosRed::FindConexion(const boost::shared_ptr<CanalFisico>& canal) const
{
    if (!canal)
        return -1;
    // Compares objects, not node and number, so a channel from a later retrieval at the same place
    // does not match a link to the old one.
    for (int i = 0; i < GetNumCanalesLogicos(); ++i)
        if (m_conexiones[i].lock() == canal)
            return i;
    return -1;
}

void DatosRed::Connect(const boost::shared_ptr<CanalFisico>& canal, int index)
{
    wxASSERT(canal);
    if (!IsValidIndex(index))
        return;
    // The order matters. Freeing the index first clears every claim on it, then the channel's old
    // link is freed, and only then are the new link and claim set; the other way round, the
    // clearing would wipe the new claim. Example: channel A holds 2 and is connected to 5, which B
    // holds. B's claim becomes -1, link 2 empties, and then link 5 and A's claim are set to 5.
    Disconnect(index);
    Disconnect(canal);
    m_conexiones[index] = canal;
    canal->m_canalLogico = index;
}

void DatosRed::Disconnect(int index)
{
    if (!IsValidIndex(index))
        return;
    if (boost::shared_ptr<CanalFisico> canal = m_conexiones[index].lock())
        canal->m_canalLogico = -1;
    m_conexiones[index].reset();
    // A channel whose claim on the index lost to the linked one's must not go on showing it.
    ClearClaims(m_nodos, [index](int claim) { return claim == index; });
}

void DatosRed::Disconnect(const boost::shared_ptr<CanalFisico>& canal)
{
    // An unlinked or null channel gives -1, which Disconnect(int) ignores, so an unlinked channel
    // keeps its own claim.
    Disconnect(FindConexion(canal));
}

void DatosRed::DisconnectAll()
{
    for (int i = 0; i < GetNumCanalesLogicos(); ++i)
        Disconnect(i);
    // The loop only clears claims on valid indexes; this pass also clears claims beyond the
    // logical channels, including all of them when there are no logical channels at all.
    ClearClaims(m_nodos, [](int) { return true; });
}

void DatosRed::SelectCanalLogico(int index)
{
    // ClearCanalesLogicos leaves this selection as it is.
    m_canalLogicoSeleccionado = IsValidIndex(index) ? index : -1;
}

void DatosRed::ClearCanalesLogicos()
{
    m_canalesLogicos.clear();
    m_conexiones.clear();
}

bool DatosRed::AllNodesComplete() const
{
    // An empty node list gives true.
    return std::all_of(m_nodos.begin(), m_nodos.end(),
                       [](const boost::shared_ptr<Nodo>& nodo) { return nodo->IsComplete(); });
}

std::vector<boost::shared_ptr<CanalFisico>> DatosRed::GetConexionesPerdidas() const
{
    std::vector<boost::shared_ptr<CanalFisico>> perdidas;
    for (const boost::shared_ptr<Nodo>& nodo : m_nodos)
        for (const boost::shared_ptr<CanalFisico>& canal : nodo->m_canales)
            if (canal->m_canalLogico >= 0 && GetConexion(canal->m_canalLogico) != canal)
                perdidas.push_back(canal);
    return perdidas;
}

wxString UbicacionCanal(const Nodo& nodo, const CanalFisico& canal)
{
    // %05d pads the id to five digits, so 17 becomes 00017; the channel number is not padded.
    return wxString::Format("Nodo: %05d Canal: %d", nodo.m_id, canal.m_numero);
}
