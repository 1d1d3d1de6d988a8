// The network-retrieval dialog against the simulated Orvane station over loopback TCP, and
// against a fake driver where a step must be held or answered in a way the station never does.
#include "channels/dlgrecuperarednodos.h"
#include "channels/panelconfigcanales.h"
#include "channels/red_nodos.h"
#include "drivers/dataloggerorvane.h"
#include "dtlgmanager/dtlgmanager.h"
#include "fakedatalogger.h"
#include "fastclock.h"
#include "guitest.h"
#include "modelfile.h"
#include "netinfo_streams.h"
#include "orvanestation.h"
#include "ports/socketport.h"
#include "stationserver.h"

#include <boost/make_shared.hpp>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/stattext.h>
#include <wx/treectrl.h>

namespace {

std::string Text(const Bytes& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

const int kSearch = DlgRecuperaRedNodos::MODO_BUSCAR_SENSORES;
const int kNetwork = DlgRecuperaRedNodos::MODO_RECUPERAR_RED;

// The fake answers both retrievals with the same bytes: to the network they are line ends, which
// come before its first record, and the end marker; to the descriptor table one whole record.
const std::string kEmptyNetworkOneSensor = std::string(81, '\r') + "\xCC";

// The text after "Estado:".
wxString Status(wxWindow* dialog)
{
    bool next = false;
    for (wxWindow* child : dialog->GetChildren()) {
        wxStaticText* text = dynamic_cast<wxStaticText*>(child);
        if (!text)
            continue;
        if (next)
            return text->GetLabel();
        next = text->GetLabel() == "Estado:";
    }
    return "?";
}

// The tree's texts, children indented by two blanks a level.
void TreeTexts(wxTreeCtrl* tree, const wxTreeItemId& item, int depth, std::vector<std::string>* out)
{
    out->push_back(std::string(2 * depth, ' ') + tree->GetItemText(item).ToStdString(wxConvUTF8));
    wxTreeItemIdValue cookie;
    for (wxTreeItemId c = tree->GetFirstChild(item, cookie); c.IsOk(); c = tree->GetNextChild(item, cookie))
        TreeTexts(tree, c, depth + 1, out);
}

std::vector<std::string> ListRows(wxListCtrl* list)
{
    std::vector<std::string> rows;
    for (int i = 0; i < list->GetItemCount(); ++i)
        rows.push_back((list->GetItemText(i, 0) + " | " + list->GetItemText(i, 1) + " | " +
                        list->GetItemText(i, 2)).ToStdString(wxConvUTF8));
    return rows;
}

class NetworkRetrieval : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        DataloggerOrvane::ResetTerminalPrompt();
        m_parent = new wxFrame(nullptr, wxID_ANY, "parent");
        m_parent->Show();
        m_red = boost::make_shared<DatosRed>();
    }
    void TearDown() override
    {
        m_manager.reset();
        if (m_server)
            m_server->Stop();
        GuiTest::TearDown();
    }

    // The simulated station of the sample model, reached over loopback TCP and connected.
    void ServeStation(const std::function<void(SimStation&)>& tweak = nullptr)
    {
        std::string error;
        m_station = LoadStation(TARVELA_SIM_MODELS "/orvane.txt", &error);
        ASSERT_TRUE(m_station) << error;
        static_cast<OrvaneStation&>(m_station->Protocol()).Model().findTime = SimMs(50);
        if (tweak)
            tweak(*m_station);
        m_server = std::make_unique<StationServer>(*m_station);
        ASSERT_TRUE(m_server->ServeTcp(0, &error)) << error;
        m_port = std::make_unique<SocketPort>("127.0.0.1", m_server->Port(), m_clock);
        m_driver.reset(new DataloggerOrvane(m_port.get()));
        m_manager = std::make_unique<OrvaneManager>(&m_sink, m_driver.get());
        bool connected = false;
        m_sink.Bind(wxEVT_DATALOGGER_CONNECTED, [&](wxDataloggerResponseEvent&) { connected = true; });
        ASSERT_TRUE(m_manager->Connect());
        ASSERT_TRUE(WaitFor([&] { return connected; }));
    }

    // The fake driver behind a connected manager.
    void UseFake()
    {
        m_manager = std::make_unique<OrvaneManager>(&m_sink, &m_fake);
        ASSERT_TRUE(m_manager->Connect());
        ASSERT_TRUE(WaitFor([this] { return !m_fake.Calls().empty(); }));
    }

    // Runs the dialog; whileOpen runs inside its modal loop once the toolkit has shown it.
    int Run(int mode, const std::function<void(DlgRecuperaRedNodos&)>& whileOpen = nullptr)
    {
        DlgRecuperaRedNodos dialog(m_parent, wxID_ANY, m_manager.get(), m_red, mode);
        EXPECT_EQ(m_manager->GetHandler(), &dialog);
        EXPECT_EQ("0", Status(&dialog));
        if (whileOpen)
            OnceShown(dialog, [&](wxDialog&) { whileOpen(dialog); });
        const int result = dialog.ShowModal();
        EXPECT_EQ(m_manager->GetHandler(), &m_sink) << "the sink is restored";
        EXPECT_FALSE(m_red->m_enConstruccion) << "the construction is ended";
        return result;
    }

    std::vector<std::string> StationLines()
    {
        std::vector<std::string> lines;
        for (const std::string& l : m_server->With([](SimStation& s) { return s.GetTranscript().lines; }))
            if (l == "FIND" || l == "RETNET" || l == "RETDESC")
                lines.push_back(l);
        return lines;
    }

    wxEvtHandler m_sink;
    wxFrame* m_parent = nullptr;
    boost::shared_ptr<DatosRed> m_red;
    FastClock m_clock{10};
    std::unique_ptr<SimStation> m_station;
    std::unique_ptr<StationServer> m_server;
    std::unique_ptr<SocketPort> m_port;
    ReleasePtr<DataloggerOrvane> m_driver;
    FakeOrvane m_fake;
    std::unique_ptr<OrvaneManager> m_manager;
};

TEST_F(NetworkRetrieval, TreeAndListShowTheStationsNetwork)
{
    ServeStation();
    ASSERT_EQ(DataloggerHandlerDialog::RESULT_OK, Run(kNetwork));
    EXPECT_EQ((std::vector<std::string>{"RETNET", "RETDESC"}), StationLines());

    PanelConfigCanales* panel = new PanelConfigCanales(m_parent, wxID_ANY, m_red, wxDefaultPosition, wxDefaultSize);
    panel->Activate();
    panel->RebuildTree();
    std::vector<std::string> tree;
    wxTreeCtrl* arbol = static_cast<wxTreeCtrl*>(wxWindow::FindWindowByName("treeCtrl", panel));
    TreeTexts(arbol, arbol->GetRootItem(), 0, &tree);
    EXPECT_EQ((std::vector<std::string>{"Bus", "  Nodo T/H", "    T1 <-> Temp (0)", "    H1 <-> Hum (1)",
                                        "  Nodo Rad", "    R1"}),
              tree);
    EXPECT_EQ((std::vector<std::string>{"0 | Temp | Nodo: 00101 Canal: 0", "1 | Hum | Nodo: 00101 Canal: 1",
                                        "2 | Rad | <no conectado>"}),
              ListRows(static_cast<wxListCtrl*>(wxWindow::FindWindowByName("listCtrl", panel))));
    EXPECT_EQ(1, m_red->GetNodo(0)->m_direccion);
    EXPECT_EQ(5, m_red->GetNodo(1)->m_direccion);
}

TEST_F(NetworkRetrieval, SensorSearchKeepsTheNodesAndDropsTheLogicalChannels)
{
    ServeStation();
    ASSERT_EQ(DataloggerHandlerDialog::RESULT_OK, Run(kNetwork));
    ASSERT_EQ(3, m_red->GetNumCanalesLogicos());
    EXPECT_EQ(DataloggerHandlerDialog::RESULT_OK, Run(kSearch));
    EXPECT_EQ((std::vector<std::string>{"RETNET", "RETDESC", "FIND"}), StationLines());
    EXPECT_EQ(2, m_red->GetNumNodos());
    EXPECT_EQ(0, m_red->GetNumCanalesLogicos());
}

// Byte 23 of the network stream is the tag of the first channel record.
TEST_F(NetworkRetrieval, BadTagMidStreamEndsWithOne)
{
    ServeStation([](SimStation& s) { s.Faults().damageAt = 23; });
    EXPECT_EQ(DataloggerHandlerDialog::RESULT_ERROR, Run(kNetwork));
    EXPECT_EQ((std::vector<std::string>{"RETNET"}), StationLines());
    ASSERT_EQ(1, m_red->GetNumNodos()) << "what arrived before the bad byte stays";
    EXPECT_EQ("Nodo T/H", m_red->GetNodo(0)->m_nombre);
    EXPECT_TRUE(m_red->GetNodo(0)->m_canales.empty());
    EXPECT_FALSE(m_red->GetNodo(0)->GetCanal(0));
}

// A driver that answers done for a stream cut by a bad byte still leaves the network incomplete.
TEST_F(NetworkRetrieval, DamagedNetworkAnsweredAsDoneEndsWithOne)
{
    m_fake.transferText = Text(NodeRecord(7, 2, 1, "Nodo")) + "\x55";
    UseFake();
    EXPECT_EQ(DataloggerHandlerDialog::RESULT_ERROR, Run(kNetwork));
    EXPECT_EQ((std::vector<std::string>{"Connect()", "RetrieveNetwork()"}), m_fake.Calls());
    EXPECT_EQ(1, m_red->GetNumNodos());
}

// A node whose record announces three channels but that sends two leaves the network incomplete,
// as a damaged stream does; what arrived stays.
TEST_F(NetworkRetrieval, ANodeShortOfTheChannelsItAnnouncedEndsWithOne)
{
    ServeStation([](SimStation& s) { static_cast<OrvaneStation&>(s.Protocol()).Model().nodes[0].announced = 3; });
    EXPECT_EQ(DataloggerHandlerDialog::RESULT_ERROR, Run(kNetwork));
    EXPECT_EQ((std::vector<std::string>{"RETNET"}), StationLines());
    ASSERT_EQ(2, m_red->GetNumNodos());
    EXPECT_EQ(3, m_red->GetNodo(0)->m_numCanales);
    EXPECT_EQ(2u, m_red->GetNodo(0)->m_canales.size());
}

TEST_F(NetworkRetrieval, RefusedFirstRequestEndsAtOnce)
{
    for (int mode : {kSearch, kNetwork}) {
        SCOPED_TRACE(mode);
        m_manager = std::make_unique<OrvaneManager>(&m_sink, &m_fake); // no worker: refuses
        EXPECT_EQ(DataloggerHandlerDialog::RESULT_ERROR, Run(mode));
        m_red->BeginConstruction(); // a next retrieval can begin
        m_red->EndConstruction();
    }
    EXPECT_TRUE(m_fake.Calls().empty());
}

TEST_F(NetworkRetrieval, StatusTextsInOrder)
{
    UseFake();
    m_fake.HoldIn("FindSensors");
    Run(kSearch, [this](DlgRecuperaRedNodos& dialog) {
        ASSERT_TRUE(m_fake.WaitHeld());
        EXPECT_EQ("Controlador de bus actualizando red...", Status(&dialog));
        m_fake.Resume();
    });

    m_fake.transferText = kEmptyNetworkOneSensor;
    m_fake.HoldIn("RetrieveNetwork");
    const int result = Run(kNetwork, [this](DlgRecuperaRedNodos& dialog) {
        ASSERT_TRUE(m_fake.WaitHeld());
        EXPECT_EQ(L"Recuperando informaci\u00F3n de red...", Status(&dialog));
        m_fake.HoldIn("RetrieveDescriptors");
        m_fake.Resume();
        EXPECT_TRUE(WaitFor([&] { return Status(&dialog) == L"Recuperando informaci\u00F3n de programa..."; }));
        ASSERT_TRUE(m_fake.WaitHeld());
        SaveScreenshot(&dialog, "network-retrieval-dialog");
        m_fake.Resume();
    });
    EXPECT_EQ(DataloggerHandlerDialog::RESULT_OK, result);
    EXPECT_EQ(1, m_red->GetNumCanalesLogicos());
}

TEST_F(NetworkRetrieval, CloseWaitsForTheAnswerAndRequestsNothingMore)
{
    UseFake();
    m_fake.transferText = kEmptyNetworkOneSensor;
    for (const char* held : {"RetrieveNetwork", "FindSensors"}) {
        SCOPED_TRACE(held);
        m_fake.HoldIn(held);
        const int result = Run(held[0] == 'F' ? kSearch : kNetwork, [this](DlgRecuperaRedNodos& dialog) {
            ASSERT_TRUE(m_fake.WaitHeld());
            dialog.Close();
            EXPECT_TRUE(dialog.IsModal()) << "the dialog waits for the answer";
            m_fake.Resume();
        });
        EXPECT_EQ(DataloggerHandlerDialog::RESULT_CANCELLED, result);
    }
    EXPECT_EQ((std::vector<std::string>{"Connect()", "RetrieveNetwork()", "FindSensors()"}), m_fake.Calls());
}

// The network stream is 188 bytes long and passes whole; the descriptor table (3 + 3 x 82 bytes)
// stops inside its third record.
TEST_F(NetworkRetrieval, ErrorInTheDescriptorStepKeepsWhatArrived)
{
    ServeStation([](SimStation& s) { s.Faults().truncateAfter = 200; });
    EXPECT_EQ(DataloggerHandlerDialog::RESULT_ERROR, Run(kNetwork));
    EXPECT_EQ(2, m_red->GetNumNodos());
    ASSERT_EQ(2, m_red->GetNumCanalesLogicos());
    EXPECT_EQ("Hum", m_red->GetCanalLogico(1)->m_nombre);
    EXPECT_EQ(m_red->GetNodo(0)->GetCanal(1), m_red->GetConexion(1));
}

// Byte 2 of every bulk answer goes out damaged: in the network stream a node number's high byte,
// in the descriptor table the low byte of its length, so that 246 becomes 9 and the table the
// station answers ends inside its first record.
TEST_F(NetworkRetrieval, DescriptorTableCutInsideARecordEndsWithOne)
{
    ServeStation([](SimStation& s) { s.Faults().damageAt = 2; });
    EXPECT_EQ(DataloggerHandlerDialog::RESULT_ERROR, Run(kNetwork));
    EXPECT_EQ((std::vector<std::string>{"RETNET", "RETDESC"}), StationLines());
    EXPECT_EQ(2, m_red->GetNumNodos());
    EXPECT_EQ(0, m_red->GetNumCanalesLogicos());
}

TEST_F(NetworkRetrieval, AnUnknownModeWaitsForAClose)
{
    UseFake();
    EXPECT_EQ(DataloggerHandlerDialog::RESULT_CANCELLED, Run(5, [](DlgRecuperaRedNodos& dialog) {
                  RunEvents(100);
                  dialog.Close();
              }));
    EXPECT_EQ((std::vector<std::string>{"Connect()"}), m_fake.Calls());
}

} // namespace
