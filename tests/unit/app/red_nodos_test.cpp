/*
 * Tests DatosRed, the model of a retrieved station network: nodes with physical channels, logical
 * channels, and the links between them. Retrieve builds nodes the way a retrieval does, with each
 * channel carrying the logical index its record claims, and AddLogical appends logical channels
 * named L0, L1 and so on. Links and Claims render both sides of the model, the network's link for
 * each logical channel and each channel's own index, so a test sees whether the two agree.
 * RunChanges applies each hand change to a fresh retrieval, so the cases cannot affect each other.
 */
#include "channels/red_nodos.h"

#include "decoders/netinfo_types.h"
#include "decoders/orvaneprogparser.h"
#include "responsesink.h"

#include <boost/make_shared.hpp>

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A node of a retrieved network: its name (its channels are named name + number), the count its
// record announces, and each channel record's logical index.
struct NodeCase
{
    std::string name;
    int announced;
    // One entry per channel sent, in channel order. -1 claims no logical channel, and fewer
    // entries than announced give a short node.
    std::vector<int> claims;
};

void Retrieve(DatosRed& red, const std::vector<NodeCase>& nodes)
{
    // Nodes and channels are added between BeginConstruction and EndConstruction. The claims link
    // whether the logical channels exist before the retrieval or are added after it.
    red.BeginConstruction();
    for (const NodeCase& node : nodes) {
        NodeInfo info;
        info.m_name = node.name;
        info.m_numChannels = node.announced;
        boost::shared_ptr<Nodo> nodo = red.AddNodo(info);
        for (size_t k = 0; k < node.claims.size(); ++k) {
            ChannelInfo channel;
            channel.m_name = node.name + std::to_string(k);
            channel.m_channel = static_cast<int>(k);
            channel.m_logicalChannel = node.claims[k];
            red.AddCanalFisico(nodo, channel);
        }
    }
    red.EndConstruction();
}

void AddLogical(DatosRed& red, int count)
{
    for (int i = 0; i < count; ++i) {
        SensorDescriptorData data;
        // The name uses the count before the append, so each name matches its logical index.
        data.m_name = "L" + std::to_string(red.GetNumCanalesLogicos());
        red.AddCanalLogico(SensorDescriptor(&data));
    }
}

boost::shared_ptr<CanalFisico> Channel(const DatosRed& red, int node, int k)
{
    return red.GetNodo(node)->GetCanal(k);
}

// The links, one per logical channel: the linked channel's name, or "-".
std::string Links(const DatosRed& red)
{
    std::string out;
    for (int i = 0; i < red.GetNumCanalesLogicos(); ++i) {
        boost::shared_ptr<CanalFisico> c = red.GetConexion(i);
        out += (i ? " " : "") + (c ? c->m_nombre.ToStdString() : std::string("-"));
    }
    return out;
}

// Every channel's own logical index, in node and channel order.
std::string Claims(const DatosRed& red)
{
    std::string out;
    // Reads m_nodos and m_canales directly, so every channel is listed, linked or not.
    for (const boost::shared_ptr<Nodo>& nodo : red.m_nodos)
        for (const boost::shared_ptr<CanalFisico>& c : nodo->m_canales)
            out += (out.empty() ? "" : " ") + c->m_nombre.ToStdString() + "=" +
                   std::to_string(c->m_canalLogico);
    return out;
}

// One change made by hand to a retrieved network, with the links and claims it leaves.
struct ChangeCase
{
    const char* name;
    std::function<void(DatosRed&)> change;
    std::string links;
    std::string claims;
};

// Each case from a fresh retrieval of nodes with that many logical channels.
void RunChanges(const std::vector<NodeCase>& nodes, int logical, const std::vector<ChangeCase>& cases)
{
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        DatosRed red;
        Retrieve(red, nodes);
        AddLogical(red, logical);
        c.change(red);
        EXPECT_EQ(c.links, Links(red));
        EXPECT_EQ(c.claims, Claims(red));
    }
}

class NetworkModel : public ::testing::Test
{
protected:
    // InitConsoleToolkit runs before every test here, as it does in the AutoConnect tests.
    void SetUp() override { InitConsoleToolkit(); }
};

TEST_F(NetworkModel, FreshNetworkIsEmpty)
{
    DatosRed red;
    EXPECT_EQ(0, red.GetNumNodos());
    EXPECT_EQ(0, red.GetNumCanalesLogicos());
    EXPECT_EQ(-1, red.m_canalLogicoSeleccionado);
    EXPECT_TRUE(red.m_canalFisicoSeleccionado.expired());
    // GetConexion on an index with no logical channel gives null rather than failing.
    EXPECT_FALSE(red.GetConexion(0));
    EXPECT_FALSE(red.m_enConstruccion);
}

TEST_F(NetworkModel, RecordsBecomeNodesAndChannels)
{
    DatosRed red;
    red.BeginConstruction();
    NodeInfo node;
    node.m_id = 17;
    node.m_address = 3;
    node.m_numChannels = 1;
    node.m_name = "Estaci\xF3n \x80"; // Windows-1252 text from the station
    boost::shared_ptr<Nodo> nodo = red.AddNodo(node);
    ChannelInfo channel;
    channel.m_name = "Temp\xB0";
    channel.m_text = "Aire";
    channel.m_channel = 0;
    channel.m_logicalChannel = -1;
    boost::shared_ptr<CanalFisico> canal = red.AddCanalFisico(nodo, channel);
    red.EndConstruction();
    SensorDescriptorData data;
    data.m_name = "TA_0";
    data.m_units = "\xB0" "C";
    data.m_statisticsPeriod = 600;
    data.m_statisticsType = 2;
    boost::shared_ptr<CanalLogico> logico = red.AddCanalLogico(SensorDescriptor(&data));

    // The node and channel names arrive as Windows-1252 bytes and are stored as wide text; the
    // logical channel's units are converted the same way.
    EXPECT_EQ(wxString(L"Estaci\u00F3n \u20AC"), nodo->m_nombre);
    EXPECT_EQ(17, nodo->m_id);
    EXPECT_EQ(3, nodo->m_direccion);
    EXPECT_EQ(1, nodo->m_numCanales);
    EXPECT_EQ(wxString(L"Temp\u00B0"), canal->m_nombre);
    EXPECT_EQ("Aire", canal->m_texto);
    // Channel and node point at each other: the channel's node is this node, and the node's
    // channel 0 is this channel.
    EXPECT_EQ(nodo, canal->GetNodo());
    EXPECT_EQ(canal, nodo->GetCanal(0));
    EXPECT_EQ("TA_0", logico->m_nombre);
    EXPECT_EQ(wxString(L"\u00B0C"), logico->m_unidades);
    EXPECT_EQ(600, logico->m_periodo);
    EXPECT_EQ(2, logico->m_tipoEstadistica);
}

// Retrieved networks: the links come from the channels' own indexes, whichever arrives first.
TEST_F(NetworkModel, LinksFromRetrievedIndexes)
{
    // In the short-node case, A announces 4 but sends claims 1 and 0, and B sends 2, so L0 links
    // A1, L1 links A0 and L2 links B0. A claim of 5 with three logical channels links nothing but
    // stays on the channel. When two channels claim 0, the later one, B0, holds the link and both
    // keep their claim.
    struct Case
    {
        const char* name;
        std::vector<NodeCase> nodes;
        int logical;
        std::string links;
        std::string claims;
    } cases[] = {
        {"indexes before the logical channels", {{"A", 3, {0, -1, 2}}}, 3, "A0 - A2", "A0=0 A1=-1 A2=2"},
        {"an index beyond the logical channels", {{"A", 1, {5}}}, 3, "- - -", "A0=5"},
        {"two claims: the later one holds the link, both keep it",
         {{"A", 1, {0}}, {"B", 1, {0}}}, 1, "B0", "A0=0 B0=0"},
        {"a short node: only the channels sent", {{"A", 4, {1, 0}}, {"B", 2, {2}}}, 3, "A1 A0 B0",
         "A0=1 A1=0 B0=2"},
        {"more channels than announced", {{"A", 1, {-1, 0}}}, 1, "A1", "A0=-1 A1=0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DatosRed red;
        Retrieve(red, c.nodes);
        AddLogical(red, c.logical);
        EXPECT_EQ(c.links, Links(red));
        EXPECT_EQ(c.claims, Claims(red));
    }

    // Logical channels there before the nodes link at once.
    DatosRed red;
    // Here the logical channels exist before the retrieval, and A0's claim of 1 links with no
    // further call.
    AddLogical(red, 2);
    Retrieve(red, {{"A", 1, {1}}});
    EXPECT_EQ("- A0", Links(red));
}

// Channels that were announced but never sent do not exist: GetCanal gives null for 2 and 3 as it
// does for 4 and -1. Node and logical indexes out of range also give null. RebuildConnections
// remakes the same links from the claims.
TEST_F(NetworkModel, ShortNodesAndIndexesOutOfRange)
{
    DatosRed red;
    Retrieve(red, {{"A", 4, {0, 1}}});
    AddLogical(red, 3);
    boost::shared_ptr<Nodo> nodo = red.GetNodo(0);
    EXPECT_TRUE(nodo->GetCanal(1));
    for (int k : {2, 3, 4, -1})
        EXPECT_FALSE(nodo->GetCanal(k)) << k;
    EXPECT_FALSE(red.GetNodo(1));
    EXPECT_FALSE(red.GetNodo(-1));
    for (int i : {3, -1, 1000}) {
        EXPECT_FALSE(red.GetCanalLogico(i)) << i;
        EXPECT_FALSE(red.GetConexion(i)) << i;
    }
    red.RebuildConnections();
    EXPECT_EQ("A0 A1 -", Links(red));
}

// Connections made by hand, from a network of three channels and three logical channels where
// A0 holds 0 and B0 holds 2.
TEST_F(NetworkModel, ConnectAndDisconnect)
{
    // The starting links are "A0 - B0". Taking index 2 moves A0 off 0 and clears B0's claim,
    // giving "- - A0". Connect with an index outside 0..2 changes nothing, and neither does
    // Disconnect of an empty or out-of-range index.
    RunChanges({{"A", 2, {0, -1}}, {"B", 1, {2}}}, 3, {
        {"connect a free channel", [](DatosRed& r) { r.Connect(Channel(r, 0, 1), 1); },
         "A0 A1 B0", "A0=0 A1=1 B0=2"},
        {"move a channel", [](DatosRed& r) { r.Connect(Channel(r, 0, 0), 1); }, "- A0 B0",
         "A0=1 A1=-1 B0=2"},
        {"take an index held by another", [](DatosRed& r) { r.Connect(Channel(r, 0, 0), 2); },
         "- - A0", "A0=2 A1=-1 B0=-1"},
        {"the same again changes nothing", [](DatosRed& r) { r.Connect(Channel(r, 0, 0), 0); },
         "A0 - B0", "A0=0 A1=-1 B0=2"},
        {"index beyond the end", [](DatosRed& r) { r.Connect(Channel(r, 0, 1), 3); }, "A0 - B0",
         "A0=0 A1=-1 B0=2"},
        {"negative index", [](DatosRed& r) { r.Connect(Channel(r, 0, 1), -1); }, "A0 - B0",
         "A0=0 A1=-1 B0=2"},
        {"disconnect an index", [](DatosRed& r) { r.Disconnect(2); }, "A0 - -",
         "A0=0 A1=-1 B0=-1"},
        {"disconnect an empty index", [](DatosRed& r) { r.Disconnect(1); }, "A0 - B0",
         "A0=0 A1=-1 B0=2"},
        {"disconnect out of range", [](DatosRed& r) { r.Disconnect(7); }, "A0 - B0",
         "A0=0 A1=-1 B0=2"},
        {"disconnect a channel", [](DatosRed& r) { r.Disconnect(Channel(r, 0, 0)); }, "- - B0",
         "A0=-1 A1=-1 B0=2"},
        {"disconnect a free channel", [](DatosRed& r) { r.Disconnect(Channel(r, 0, 1)); },
         "A0 - B0", "A0=0 A1=-1 B0=2"},
        {"disconnect all", [](DatosRed& r) { r.DisconnectAll(); }, "- - -",
         "A0=-1 A1=-1 B0=-1"},
    });
}

// FindConexion compares pointers, not names. A new CanalFisico named A0 on the same node is not
// found, and a null pointer gives -1 as well.
TEST_F(NetworkModel, FindConexionIsByIdentity)
{
    DatosRed red;
    Retrieve(red, {{"A", 1, {1}}});
    AddLogical(red, 2);
    boost::shared_ptr<CanalFisico> linked = Channel(red, 0, 0);
    EXPECT_EQ(1, red.FindConexion(linked));
    ChannelInfo same;
    same.m_name = "A0";
    EXPECT_EQ(-1, red.FindConexion(boost::make_shared<CanalFisico>(red.GetNodo(0), same)));
    EXPECT_EQ(-1, red.FindConexion(boost::shared_ptr<CanalFisico>()));
}

TEST_F(NetworkModel, DisconnectAllClearsAClaimThatLostTheLink)
{
    DatosRed red;
    // A0 and B0 both claim 0 but only B0 holds the link; DisconnectAll must still clear A0's
    // claim.
    Retrieve(red, {{"A", 1, {0}}, {"B", 1, {0}}});
    AddLogical(red, 1);
    red.DisconnectAll();
    EXPECT_EQ("-", Links(red));
    EXPECT_EQ("A0=-1 B0=-1", Claims(red)) << "no channel still shows a link";
}

// A station that reports two channels on logical channel 0: A0 and B0 claim it, B0 holds the
// link. Whatever the user then does to that logical channel leaves no channel showing a link to
// it that the model does not hold.
TEST_F(NetworkModel, ChangesToAClaimedIndexClearTheClaimThatLost)
{
    // Any change to logical channel 0 clears A0's losing claim. Connecting B1 to index 1 leaves
    // index 0 alone, so both claims on 0 stay.
    RunChanges({{"A", 1, {0}}, {"B", 2, {0, -1}}}, 2, {
        {"disconnect the index", [](DatosRed& r) { r.Disconnect(0); }, "- -", "A0=-1 B0=-1 B1=-1"},
        {"disconnect the linked channel", [](DatosRed& r) { r.Disconnect(Channel(r, 1, 0)); }, "- -",
         "A0=-1 B0=-1 B1=-1"},
        {"connect a third channel", [](DatosRed& r) { r.Connect(Channel(r, 1, 1), 0); }, "B1 -",
         "A0=-1 B0=-1 B1=0"},
        {"connect the channel that lost", [](DatosRed& r) { r.Connect(Channel(r, 0, 0), 0); }, "A0 -",
         "A0=0 B0=-1 B1=-1"},
        {"move the linked channel away", [](DatosRed& r) { r.Connect(Channel(r, 1, 0), 1); }, "- B0",
         "A0=-1 B0=1 B1=-1"},
        {"another index leaves the claims", [](DatosRed& r) { r.Connect(Channel(r, 1, 1), 1); }, "B0 B1",
         "A0=0 B0=0 B1=1"},
        {"nothing changed: B0 holds the link", [](DatosRed&) {}, "B0 -", "A0=0 B0=0 B1=-1"},
    });
}

// The station's wiring that sending the links would drop: a claim that lost its index to a later
// channel, and a claim beyond the logical channels. A change made by hand leaves none behind.
TEST_F(NetworkModel, ConnectionsTheLinksCannotGiveBack)
{
    // GetConexionesPerdidas lists the channels whose claims the links do not hold. A0 claims 0,
    // but B0, retrieved later, holds it; A1 claims 5 with only two logical channels. Connecting A0
    // to 0 clears B0's claim and drops A0 from the list, leaving A1, and DisconnectAll clears
    // every claim.
    auto lost = [](const DatosRed& red) {
        std::string names;
        for (const boost::shared_ptr<CanalFisico>& c : red.GetConexionesPerdidas())
            names += (names.empty() ? "" : " ") + c->m_nombre.ToStdString();
        return names;
    };
    DatosRed red;
    Retrieve(red, {{"A", 3, {0, 5, 1}}, {"B", 2, {0, -1}}});
    AddLogical(red, 2);
    EXPECT_EQ("A0 A1", lost(red));
    red.Connect(Channel(red, 1, 1), 1);
    EXPECT_EQ("A0 A1", lost(red)) << "a change elsewhere leaves them";
    red.Connect(Channel(red, 0, 0), 0);
    EXPECT_EQ("A1", lost(red));
    red.DisconnectAll();
    EXPECT_EQ("", lost(red));
}

// A node is complete when it got exactly as many channels as its record announced. More channels
// count as incomplete, like fewer, and a network with no nodes is complete.
TEST_F(NetworkModel, ANodeIsCompleteWithTheChannelsItAnnounced)
{
    const struct
    {
        const char* name;
        std::vector<NodeCase> nodes;
        bool complete;
    } cases[] = {
        {"as announced", {{"A", 2, {-1, -1}}, {"B", 0, {}}}, true},
        {"fewer", {{"A", 2, {-1, -1}}, {"B", 3, {-1, -1}}}, false},
        {"more", {{"A", 1, {-1, -1}}}, false},
        {"no nodes", {}, true},
    };
    for (const auto& c : cases) {
        DatosRed red;
        Retrieve(red, c.nodes);
        EXPECT_EQ(c.complete, red.AllNodesComplete()) << c.name;
    }
}

// A new retrieval replaces the nodes but keeps the logical channels and the selection. The link to
// A1 lasts only while something else, here heldByTheTree, holds A1.
TEST_F(NetworkModel, NewRetrievalKeepsTheLogicalChannelsAndDropsOldLinks)
{
    DatosRed red;
    Retrieve(red, {{"A", 2, {0, 1}}});
    AddLogical(red, 2);
    red.SelectCanalLogico(1);
    boost::shared_ptr<CanalFisico> heldByTheTree = Channel(red, 0, 1);

    Retrieve(red, {{"B", 1, {-1}}});
    EXPECT_EQ(2, red.GetNumCanalesLogicos());
    EXPECT_EQ(1, red.m_canalLogicoSeleccionado);
    EXPECT_EQ("- A1", Links(red)) << "a channel still held elsewhere keeps its link";
    heldByTheTree.reset();
    EXPECT_EQ("- -", Links(red));
    red.Disconnect(1); // an expired link only empties
    EXPECT_EQ("B0=-1", Claims(red));

    // The descriptors of the next retrieval bring the links back from the new channels.
    Retrieve(red, {{"C", 2, {-1, 0}}});
    red.ClearCanalesLogicos();
    EXPECT_EQ(1, red.m_canalLogicoSeleccionado) << "left for the users to range-check";
    // C1 claims 0, so adding the two logical channels again links L0 to C1 with no further call.
    AddLogical(red, 2);
    EXPECT_EQ("C1 -", Links(red));
}

// SelectCanalLogico keeps an index only within 0..count-1; any other index, such as 3 or -5, sets
// -1.
TEST_F(NetworkModel, Selection)
{
    DatosRed red;
    AddLogical(red, 3);
    for (int i : {0, 2, 3, 7, -1, -5}) {
        red.SelectCanalLogico(i);
        EXPECT_EQ(i >= 0 && i < 3 ? i : -1, red.m_canalLogicoSeleccionado) << i;
    }
}

} // namespace
