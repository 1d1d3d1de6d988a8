/*
 * Checks that AutoConectar links each logical channel of a DatosRed to a physical channel it finds
 * from the logical channel's name, and that it replaces any link made before. Build fills the
 * network the way a retrieval does. Nodes and their channels are added between BeginConstruction
 * and EndConstruction, each channel with no logical index, and the logical channels are added
 * after them. Every link seen afterwards therefore comes from AutoConectar. Links reads the result
 * back as strings, so each case needs one comparison.
 */
#include "channels/autoconexion.h"

#include "channels/red_nodos.h"
#include "decoders/netinfo_types.h"
#include "decoders/orvaneprogparser.h"
#include "responsesink.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// One node of a test network: its name, its channels' names in channel order, and the channel
// count its record announces.
struct NodeCase
{
    std::string name;
    std::vector<std::string> channels;
    int announced = -1; // -1: as many as there are
};

// The network of the examples: nodes 'Termo' and 'Tension'.
const std::vector<NodeCase> kTermoTension = {
    {"Termo", {"Temperatura aire", "Humedad Relativa"}},
    {"Tension", {"Aire"}},
};

void Build(DatosRed& red, const std::vector<NodeCase>& nodes, const std::vector<std::string>& logical)
{
    red.BeginConstruction();
    for (const NodeCase& node : nodes) {
        NodeInfo info;
        info.m_name = node.name;
        // A count larger than the channels sent gives a short node: the last ByName case announces
        // 3 with one channel, and TA_1 still finds nothing.
        info.m_numChannels = node.announced < 0 ? static_cast<int>(node.channels.size()) : node.announced;
        boost::shared_ptr<Nodo> nodo = red.AddNodo(info);
        for (size_t k = 0; k < node.channels.size(); ++k) {
            ChannelInfo channel;
            channel.m_name = node.channels[k];
            channel.m_channel = static_cast<int>(k);
            // -1 leaves the channel unclaimed, so no link exists before AutoConectar runs.
            channel.m_logicalChannel = -1;
            red.AddCanalFisico(nodo, channel);
        }
    }
    red.EndConstruction();
    for (const std::string& name : logical) {
        SensorDescriptorData data;
        data.m_name = name;
        red.AddCanalLogico(SensorDescriptor(&data));
    }
}

// "node/channel" for each logical channel, "-" when unconnected.
std::vector<std::string> Links(const DatosRed& red)
{
    std::vector<std::string> out;
    for (int i = 0; i < red.GetNumCanalesLogicos(); ++i) {
        boost::shared_ptr<CanalFisico> c = red.GetConexion(i);
        // Names are compared as UTF-8, so the expectation of the non-ASCII case is written as
        // UTF-8 bytes.
        out.push_back(c ? (c->GetNodo()->m_nombre + "/" + c->m_nombre).ToStdString(wxConvUTF8) : "-");
    }
    return out;
}

// The letters before the '_' pick a node by its first letter, in any case, and the rest must match
// the channel name as the cases lay out. The number after the '_' picks among the matches in node
// and channel order. With kTermoTension, TA_0 finds Termo/Temperatura aire and TA_1 the next
// match, Tension/Aire. A missing or signed number, or one after a blank, counts as 0; TA_01 counts
// as 1; an overflowing one, even 2147483648, matches nothing.
TEST(AutoConnect, ByName)
{
    InitConsoleToolkit();
    struct Case
    {
        const char* name;
        std::vector<NodeCase> nodes;
        std::vector<std::string> logical;
        std::vector<std::string> links;
    } cases[] = {
        {"the examples", kTermoTension, {"TA_0", "TA_1", "THR_0", "X_0"},
         {"Termo/Temperatura aire", "Tension/Aire", "Termo/Humedad Relativa", "-"}},
        {"a suffix that is not a number counts as 0", kTermoTension, {"ta_x"},
         {"Termo/Temperatura aire"}},
        {"no channel letters: a one-word name", kTermoTension, {"T_0"}, {"Tension/Aire"}},
        {"no '_' at all", kTermoTension, {"TA"}, {"Termo/Temperatura aire"}},
        {"the last letter must lie in the last word", kTermoTension, {"TH_0"}, {"-"}},
        {"letters go on inside a word", kTermoTension, {"TAI_0", "THU_0"},
         {"Termo/Temperatura aire", "-"}},
        {"n beyond the matches", kTermoTension, {"TA_2"}, {"-"}},
        {"the same name twice: the later one takes the channel", kTermoTension, {"TA_0", "TA_0"},
         {"-", "Termo/Temperatura aire"}},
        {"one word skipped, not two", {{"Termo", {"Temperatura del aire"}}}, {"TA_0"}, {"-"}},
        {"node names in any case", {{"tERMO", {"AIRE"}}}, {"ta_0"}, {"tERMO/AIRE"}},
        {"an empty prefix takes nodes without a name", {{"", {"X"}}, {"Y", {"Z"}}}, {"_0"}, {"/X"}},
        {"an empty name matches nothing named", kTermoTension, {""}, {"-"}},
        {"a sign is not a digit", kTermoTension, {"TA_+1"}, {"Termo/Temperatura aire"}},
        {"a blank is not a digit", kTermoTension, {"TA_ 1"}, {"Termo/Temperatura aire"}},
        {"leading zeros", kTermoTension, {"TA_01"}, {"Tension/Aire"}},
        {"an overflowing number matches nothing", kTermoTension,
         {"TA_99999999999999999999", "TA_4294967296", "TA_2147483648"}, {"-", "-", "-"}},
        {"non-ASCII letters are not folded", {{"\xC1rea", {"\xC9xito"}}}, {"\xE1\xE9_0", "\xC1\xC9_0"},
         {"-", "\xC3\x81rea/\xC3\x89xito"}},
        {"a node without channels is skipped", {{"Vacio", {}}, {"Viento", {"Velocidad"}}}, {"VV_0"},
         {"Viento/Velocidad"}},
        {"a short node: only the channels sent", {{"Termo", {"Aire"}, 3}}, {"TA_0", "TA_1"},
         {"Termo/Aire", "-"}},
    };
    // Each case starts from a new network, so no link carries over between cases.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DatosRed red;
        Build(red, c.nodes, c.logical);
        AutoConectar(red);
        EXPECT_EQ(c.links, Links(red));
    }
}

TEST(AutoConnect, ReplacesEveryEarlierConnection)
{
    InitConsoleToolkit();
    DatosRed red;
    Build(red, kTermoTension, {"X_0", "TA_0"});
    red.Connect(red.GetNodo(1)->GetCanal(0), 0); // by hand, to a name that finds nothing
    red.Connect(red.GetNodo(0)->GetCanal(1), 1);
    // The hand links, Tension/Aire on 0 and Termo/Humedad Relativa on 1, are gone afterwards; X_0
    // stays empty and TA_0 is linked again by name.
    AutoConectar(red);
    EXPECT_EQ((std::vector<std::string>{"-", "Termo/Temperatura aire"}), Links(red));
    // The channels that lost their hand links also lose their own logical index, not only the
    // network's link.
    EXPECT_EQ(-1, red.GetNodo(1)->GetCanal(0)->m_canalLogico);
    EXPECT_EQ(-1, red.GetNodo(0)->GetCanal(1)->m_canalLogico);
}

} // namespace
