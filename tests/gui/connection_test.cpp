/*
 * Drives the main window through each way of connecting: a direct serial line on a
 * pseudo-terminal, TCP, GSM through a simulated modem, and GPRS, which rings through the modem and
 * then connects over TCP. Each test checks the message log's text and colour, the frame's state,
 * the toolbar and the captured traffic. FrameProbe exposes the frame's protected members and
 * replaces its modem line and link clock. The Connection fixture builds a fresh frame for each
 * test, and the helpers store serial or TCP settings under the currently chosen family before a
 * command runs. Answers to prompts and dialog actions are queued before the command, because the
 * command runs those dialogs modally.
 */
#include "connection/dlginiciarconexion.h"
#include "connection/linksettings.h"
#include "dtlgmanager/dtlgmanager.h"
#include "fastclock.h"
#include "guitest.h"
#include "ids.h"
#include "logportview.h"
#include "mainframe.h"
#include "modemserver.h"
#include "ports/logport.h"
#include "ports/serialdevice.h"
#include "ptypair.h"
#include "settings/configgroup.h"
#include "stationlink.h"
#include "widgets/dropdowntool.h"

#include <algorithm>
#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <wx/app.h>
#include <wx/file.h>
#include <wx/timer.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>

namespace {

// Reaches the frame's protected parts, and puts a simulated modem's carrier under a GSM link and
// a faster clock under the modem and GPRS waits.
class FrameProbe : public MainFrame
{
public:
    FrameProbe() : MainFrame(nullptr, wxID_ANY) {}

    using MainFrame::m_logComPort;
    using MainFrame::m_logPort;
    using MainFrame::m_logView;
    using MainFrame::m_notebook;
    using MainFrame::m_state;
    using MainFrame::m_textMensajes;
    using MainFrame::m_textRespuesta;

    // When set, NewModemLine builds a SimModemLine wired to this server; while null, the base
    // class opens the real line.
    const ModemServer* modem = nullptr;
    // Link waits run on this clock unless linkClock is pointed elsewhere; the GPRS test reads its
    // NowMs to measure how much waiting the link did.
    FastClock clock{100};
    // LinkClock returns whatever this points at, so a test can switch to SystemClock when a wait
    // must take real time.
    Clock* linkClock = &clock;

protected:
    // Called by the frame for the modem's serial line; the settings pass through unchanged to
    // either line.
    boost::shared_ptr<LogComPort> NewModemLine(const SerialSettings& settings) override
    {
        if (!modem)
            return MainFrame::NewModemLine(settings);
        return boost::shared_ptr<LogComPort>(new SimModemLine(settings, *modem));
    }
    Clock& LinkClock() override { return *linkClock; }
};

// A loopback port where nothing listens.
int ClosedTcpPort()
{
    // The address's port stays zero from the value-initialisation, so bind lets the system pick a
    // free loopback port, and getsockname reads that port back.
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    // Once the socket is closed, nothing listens on the returned port, so a connection to it is
    // refused.
    close(fd);
    return ntohs(addr.sin_port);
}

// Runs action on the dialog of type D once it is on the screen, from inside its modal loop.
template <class D>
void WhenShown(std::function<void(D&)> action)
{
    // Returns the first top-level window of type D that the toolkit reports as shown, or null.
    const auto shown = []() -> D* {
        for (wxWindow* window : wxTopLevelWindows) {
            D* dialog = dynamic_cast<D*>(window);
            if (dialog && ShownByToolkit(dialog))
                return dialog;
        }
        return nullptr;
    };
    // The action looks the dialog up again when it runs, rather than keeping a pointer from the
    // readiness check.
    WhenReady([shown] { return shown() != nullptr; }, [shown, action] { action(*shown()); },
              "the dialog never showed");
}

// Joins, in merged order, the bytes of every packet that travelled in the given direction; for
// example, LOGPACKET_OUT gives what the program sent.
std::string Captured(const boost::shared_ptr<LogPortData>& capture, int direction)
{
    // Merge fills m_merged, which the loop reads.
    capture->Merge();
    std::string bytes;
    for (const LogPortData::PacketPtr& packet : capture->m_merged) {
        if (packet->m_direction == direction)
            bytes.append(packet->m_buffer.get(), packet->m_length);
    }
    return bytes;
}

class Connection : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // Each test gets its own shown frame; RunEvents lets the window finish appearing before
        // any command is sent.
        m_frame = new FrameProbe;
        m_frame->Show();
        RunEvents(20);
    }

    wxString Messages() { return m_frame->m_textMensajes->GetValue(); }

    // Reads the text colour of the message log at character position pos.
    wxColour ColourAt(long pos)
    {
        wxTextAttr style;
        m_frame->m_textMensajes->GetStyle(pos, style);
        return style.GetTextColour();
    }

    // The colour of the last line of the message log.
    wxColour LastLineColour()
    {
        const wxString text = Messages();
        // The log ends in '\n', so the search starts at size-2 to skip that newline. For "A\nB\n",
        // rfind('\n', 2) finds 1 and the last line starts at 2. If no newline is found, the log is
        // a single line starting at 0.
        const size_t start = text.rfind('\n', text.size() - 2);
        return ColourAt(start == wxString::npos ? 0 : static_cast<long>(start + 1));
    }

    // A success is the log ending in "Conexion OK." in blue, the connected state, the family's
    // title, a disconnect tool, and every tool id from ID_CONFIGURAR_CANALES to ID_BORRAR_DATOS
    // enabled.
    void ExpectConnected(int family)
    {
        EXPECT_TRUE(Messages().EndsWith("Conexion OK.\n")) << Messages();
        EXPECT_EQ(LastLineColour(), wxColour(0, 0, 255));
        EXPECT_EQ(m_frame->m_state, STATE_CONNECTED);
        EXPECT_TRUE(m_frame->CheckConnection());
        EXPECT_EQ(m_frame->GetTitle(), family == EQUIPO_SELVIO ? "Tarvela Datalogger (Selvio)"
                                                               : "Tarvela Datalogger (NV500)");
        wxToolBar* toolbar = m_frame->GetToolBar();
        EXPECT_NE(toolbar->FindById(ID_DESCONECTAR), nullptr);
        for (int id = ID_CONFIGURAR_CANALES; id <= ID_BORRAR_DATOS; ++id)
            EXPECT_TRUE(toolbar->GetToolEnabled(id)) << "tool " << id;
    }

    // After disconnecting, the toolbar offers the direct-connection tool again.
    void ExpectDisconnected()
    {
        EXPECT_EQ(m_frame->m_state, STATE_DISCONNECTED);
        EXPECT_FALSE(m_frame->CheckConnection());
        EXPECT_NE(m_frame->GetToolBar()->FindById(ID_CONEXION_DIRECTA), nullptr);
    }

    // A pseudo-terminal's settings for the family's serial line.
    void StoreSerialDevice(const std::string& device)
    {
        // Starts from the frame's default serial settings and changes only the device. They are
        // saved under the current family's name, so a test picks the family first.
        SerialSettings serial = m_frame->GetDefaultSerialSettings();
        serial.m_device = device;
        SaveComPortSettings(serial, m_frame->GetEquipoName());
    }

    // A loopback server on the given port, saved under the current family's name like the serial
    // settings.
    void StoreTcp(int port)
    {
        SocketSettings socket;
        socket.m_host = "127.0.0.1";
        socket.m_port = port;
        SaveSocketPortSettings(socket, m_frame->GetEquipoName());
    }

    // Sends the menu command to the frame through StationLink; tests assert its result before
    // checking what the frame did.
    bool Command(int id) { return StationLink::MenuCommand(*m_frame, id); }

    // A failure is the log ending in "Conexion Error." in red, with the frame left disconnected.
    void ExpectFailed()
    {
        EXPECT_TRUE(Messages().EndsWith("Conexion Error.\n")) << Messages();
        EXPECT_EQ(LastLineColour(), wxColour(255, 0, 0));
        ExpectDisconnected();
    }

    FrameProbe* m_frame = nullptr;
};

// name labels the screenshot and, after the rename below, the test instance.
struct LinkCase
{
    int family;
    StationLink::Over over;
    const char* name;
};

class EveryFamilyAndLink : public Connection, public ::testing::WithParamInterface<LinkCase>
{
};

// Connects through the menus, checks the connected window, then disconnects; the station's last
// command must be EXIT.
TEST_P(EveryFamilyAndLink, ConnectsAndDisconnectsThroughTheMenus)
{
    const LinkCase c = GetParam();
    StationLink link(c.family, c.over);
    ASSERT_TRUE(link.Connect(*m_frame)) << Messages();
    ExpectConnected(c.family);
    SaveScreenshot(m_frame, wxString("connected-") + c.name);

    ASSERT_TRUE(link.Disconnect(*m_frame));
    ExpectDisconnected();
    EXPECT_TRUE(Messages().EndsWith("Desconectar Equipo\n"));
    EXPECT_TRUE(link.HeardLast("EXIT"));
    // The traffic view shows this link's capture.
    m_frame->m_logPort->GetData()->Merge();
    EXPECT_FALSE(m_frame->m_logPort->GetData()->m_merged.empty());
}

INSTANTIATE_TEST_SUITE_P(Links, EveryFamilyAndLink,
                         ::testing::Values(LinkCase{EQUIPO_SELVIO, StationLink::TCP, "selvio-tcp"},
                                           LinkCase{EQUIPO_ORVANE, StationLink::TCP, "orvane-tcp"},
                                           LinkCase{EQUIPO_SELVIO, StationLink::PTY, "selvio-pty"},
                                           LinkCase{EQUIPO_ORVANE, StationLink::PTY, "orvane-pty"}),
                         [](const ::testing::TestParamInfo<LinkCase>& info) {
                             std::string name = info.param.name;
                             // Test parameter names may hold only letters, digits and underscores,
                             // so each '-' becomes '_'.
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

TEST_F(Connection, RefusedTcpPortEndsInError)
{
    // Nothing listens on the stored port, so the TCP attempt is refused.
    StoreTcp(ClosedTcpPort());
    ASSERT_TRUE(Command(ID_CONEXION_TCPIP));
    ExpectFailed();
    // The attempt's capture stays in the traffic view.
    EXPECT_EQ(m_frame->m_logView->m_logData, m_frame->m_logPort->GetData());
}

// A link that does not open says why in the message log, before "Conexion Error.".
TEST_F(Connection, ALinkThatDoesNotOpenSaysWhy)
{
    // otherProgram holds the pseudo-terminal's slave open, so the frame finds that port in use.
    PtyPair held;
    SerialDevice otherProgram;
    ASSERT_EQ(otherProgram.OpenDevice(held.SlaveName(), SerialLine()), 0);
    // A plain file stands in the place of a port that is not a terminal.
    const wxString notATerminal = m_folder + "/no-es-un-puerto";
    ASSERT_TRUE(wxFile().Create(notATerminal));
    const wxString locked = m_folder + "/ttyCERRADO";
    ASSERT_TRUE(wxFile().Create(locked));
    // Mode 0 makes opening the file fail for lack of permission.
    ASSERT_EQ(chmod(locked.fn_str(), 0), 0);
    const int closedPort = ClosedTcpPort();
    StoreTcp(closedPort);
    // The reason expected from every case whose TCP connection is refused.
    const wxString refused = wxString::Format(L"Servidor 127.0.0.1:%d: conexión rechazada", closedPort);
    struct Case
    {
        int command;
        std::string device; // the serial line, also under the modem
        wxString why;
    } cases[] = {
        {ID_CONEXION_DIRECTA, "/dev/tarvela-no-existe", "Puerto /dev/tarvela-no-existe: no existe"},
        {ID_CONEXION_DIRECTA, "COM99", "Puerto COM99 (/dev/ttyS98): no existe"},
        {ID_CONEXION_DIRECTA, held.SlaveName(), "Puerto " + held.SlaveName() + " en uso por otro programa"},
        {ID_CONEXION_DIRECTA, std::string(notATerminal.utf8_str()),
         "Puerto " + notATerminal + L": configuración de línea no admitida"},
        {ID_CONEXION_DIRECTA, std::string(locked.utf8_str()), "Puerto " + locked + ": sin permiso de acceso"},
        {ID_CONEXION_TCPIP, "", refused},
        {ID_CONEXION_GSM, held.SlaveName(), "Puerto " + held.SlaveName() + " en uso por otro programa"},
        // The ring that cannot go out is no failure of its own: the TCP connection is.
        {ID_CONEXION_GPRS, "/dev/tarvela-no-existe", refused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        if (c.device == std::string(locked.utf8_str()) && geteuid() == 0)
            continue; // the superuser opens it all the same
        // Clearing the log lets each case compare the whole log exactly.
        m_frame->m_textMensajes->Clear();
        StoreSerialDevice(c.device);
        // Modem links prompt for a number, and the answer has to be queued before the command that
        // runs the prompt.
        if (c.command == ID_CONEXION_GSM || c.command == ID_CONEXION_GPRS)
            AnswerNextTextDialog(wxID_OK, "600123456");
        ASSERT_TRUE(Command(c.command));
        // The log holds exactly the reason and then the error line; ColourAt(0) shows that the
        // reason is red too.
        EXPECT_EQ(Messages(), c.why + "\nConexion Error.\n");
        EXPECT_EQ(ColourAt(0), wxColour(255, 0, 0));
        ExpectDisconnected();
    }
}

// An Orvane station is looked for as long as seven bursts of three CRs wait, 1500 ms each: one
// CR, overdue after an attempt, then bursts.
TEST_F(Connection, SilentDeviceEndsInErrorWithinItsBoundedTime)
{
    StationLink link(EQUIPO_ORVANE, StationLink::PTY);
    // The station never answers, so every wake-up attempt times out.
    link.Server().With([](SimStation& s) { s.Faults().silent = true; });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(link.Connect(*m_frame));
    const auto took = std::chrono::steady_clock::now() - start;
    ExpectFailed();
    // The lower bound is 7 × 1500 − 500 = 10000 ms, allowing 500 ms of slack; the upper bound
    // keeps the wait bounded.
    EXPECT_GE(took, std::chrono::milliseconds(7 * 1500 - 500));
    EXPECT_LT(took, std::chrono::seconds(15));
    // What the program sent to wake the station is in the traffic view.
    EXPECT_EQ(Captured(m_frame->m_logPort->GetData(), LOGPACKET_OUT), std::string(1 + 5 * 3, '\r'));
}

TEST_F(Connection, GsmDialsThroughTheModemAndCapturesTheLineUnderIt)
{
    std::unique_ptr<SimStation> station = SampleStation(EQUIPO_SELVIO);
    // The modem server puts the sample station behind the modem.
    ModemServer modem(station.get());
    std::string error;
    ASSERT_TRUE(modem.Start(&error)) << error;
    // From here on, the frame's modem line talks to this server.
    m_frame->modem = &modem;
    // Choosing the family first makes StoreSerialDevice save under Selvio's name.
    ASSERT_TRUE(Command(ID_EQUIPO_SELVIO));
    StoreSerialDevice(modem.SlaveName());
    AnswerNextTextDialog(wxID_OK, "600123456");
    ASSERT_TRUE(Command(ID_CONEXION_GSM));
    ExpectConnected(EQUIPO_SELVIO);
    // A GSM link captures the modem's serial line in m_logComPort and leaves m_logPort empty; the
    // traffic view shows that capture.
    EXPECT_EQ(m_frame->m_logPort.get(), nullptr);
    ASSERT_NE(m_frame->m_logComPort.get(), nullptr);
    EXPECT_EQ(m_frame->m_logView->m_logData, m_frame->m_logComPort->GetData());
    // The traffic view shows the modem's AT dialogue.
    const std::string sent = Captured(m_frame->m_logComPort->GetData(), LOGPACKET_OUT);
    // rfind with start 0 matches only at the beginning, so this checks that the sent bytes begin
    // with the whole AT dialogue.
    EXPECT_EQ(sent.rfind("ATZ\rATZ\rATE1Q0M1X1V1S6=3\rATD600123456\r", 0), 0u) << sent;

    ASSERT_TRUE(Command(ID_DESCONECTAR));
    ExpectDisconnected();
    ASSERT_TRUE(StationLink::LinkReleased(*m_frame));
    modem.Stop();
    // Disconnecting adds "+++" and "ATH0" after the dial, and the station still hears EXIT.
    const std::vector<std::string> heard = {"ATZ", "ATZ", "ATE1Q0M1X1V1S6=3", "ATD600123456", "+++", "ATH0"};
    EXPECT_EQ(modem.Modem().Commands(), heard);
    EXPECT_EQ(station->GetTranscript().Commands().back(), "EXIT");
}

TEST_F(Connection, GprsRingsWithTheStoredNumberThenConnectsOverTcp)
{
    StationLink link(EQUIPO_ORVANE, StationLink::TCP);
    ModemServer modem; // nobody answers the ring
    // The dial ends in no carrier, yet the connection goes ahead over TCP.
    modem.Modem().dialOutcome = SimModem::DialOutcome::NoCarrier;
    std::string error;
    ASSERT_TRUE(modem.Start(&error)) << error;
    {
        // def_tlf true with a stored tlf makes the GPRS command dial the stored number without a
        // prompt.
        ConfigGroup options("console_settings");
        options->Write("def_tlf", true);
        options->Write("tlf", "600123456");
    }
    ASSERT_TRUE(Command(ID_EQUIPO_NV500));
    StoreSerialDevice(modem.SlaveName());
    StoreTcp(link.Server().Port());
    // Time is read on the frame's own clock, the one the link's waits use.
    const int64_t before = m_frame->clock.NowMs();
    ASSERT_TRUE(Command(ID_CONEXION_GPRS)); // no prompt: the number is stored
    // The 7 s after the ring and the 1 s after the TCP connection, on the link's clock.
    EXPECT_GE(m_frame->clock.NowMs() - before, 8000);
    ExpectConnected(EQUIPO_ORVANE);
    EXPECT_EQ(m_frame->m_logComPort.get(), nullptr);
    // Only the TCP traffic is captured, not the modem's line.
    const std::string sent = Captured(m_frame->m_logPort->GetData(), LOGPACKET_OUT);
    // No AT command appears in the TCP capture.
    EXPECT_EQ(sent.find("AT"), std::string::npos) << sent;

    ASSERT_TRUE(link.Disconnect(*m_frame));
    modem.Stop();
    // Unlike GSM, the modem hears no "+++" or "ATH0": the dial is the last thing it gets.
    const std::vector<std::string> heard = {"ATZ", "ATZ", "ATE1Q0M1X1V1S6=3", "ATD600123456"};
    EXPECT_EQ(modem.Modem().Commands(), heard);
    EXPECT_TRUE(link.HeardLast("EXIT"));
}

TEST_F(Connection, CancelWhileTheModemDialsEndsTheAttempt)
{
    ModemServer modem;
    // With Silence, the dial waits for an answer that never comes.
    modem.Modem().dialOutcome = SimModem::DialOutcome::Silence; // the call never gets through
    std::string error;
    ASSERT_TRUE(modem.Start(&error)) << error;
    m_frame->modem = &modem;
    m_frame->linkClock = &SystemClock(); // the dial would wait its full minute
    StoreSerialDevice(modem.SlaveName());
    AnswerNextTextDialog(wxID_OK, "600123456");
    // The lambda captures the frame pointer rather than the fixture.
    FrameProbe* frame = m_frame;
    // Inside the connecting dialog's modal loop, this waits until the dial command has gone out
    // and then presses Cancel.
    WhenShown<DlgIniciarConexion>([frame](DlgIniciarConexion& dialog) {
        // While the modem dials.
        EXPECT_TRUE(WaitFor([frame] {
            return Captured(frame->m_logComPort->GetData(), LOGPACKET_OUT).find("ATD600123456\r") != std::string::npos;
        }));
        wxCommandEvent cancel(wxEVT_BUTTON, ID_CANCELAR);
        dialog.GetEventHandler()->ProcessEvent(cancel);
    });
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(Command(ID_CONEXION_GSM));
    // Finishing within 10 s shows that Cancel cut the dial's wait short.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    ExpectFailed();
    modem.Stop();
}

// Only a number of allowed dial characters, trimmed of surrounding blanks, reaches the modem.
// Anything else is refused with a message and sends nothing.
TEST_F(Connection, ModemLinksDialOnlyDialNumbers)
{
    struct Case
    {
        bool useStored; // "def_tlf"
        const char* stored; // "tlf"
        const char* typed;  // the prompt's answer; null: no prompt expected, "": cancelled
        const char* dialled; // null: nothing reaches the modem
    } cases[] = {
        {false, "600111222", "+34600123456,,W#*P", "ATD+34600123456,,W#*P"},
        {true, "", "600123456", "ATD600123456"}, // asked for although the options say stored
        {false, "", " 600123456 ", "ATD600123456"}, // blanks around it are dropped
        {false, "", "600123456;ATH", nullptr},
        {false, "", "600 123 456", nullptr},
        {true, "600123456\rATZ", nullptr, nullptr},
        {true, "   ", nullptr, nullptr}, // a stored number of blanks is no number
        {false, "", "   ", nullptr},
        {false, "", "", nullptr}, // the prompt cancelled
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed ? c.typed : c.stored);
        ModemServer modem;
        // No carrier makes every accepted dial end in "Conexion Error.".
        modem.Modem().dialOutcome = SimModem::DialOutcome::NoCarrier;
        std::string error;
        ASSERT_TRUE(modem.Start(&error)) << error;
        StoreSerialDevice(modem.SlaveName());
        {
            ConfigGroup options("console_settings");
            options->Write("def_tlf", c.useStored);
            options->Write("tlf", c.stored);
        }
        // A null typed value queues no answer; an empty one cancels the prompt.
        if (c.typed)
            AnswerNextTextDialog(*c.typed ? wxID_OK : wxID_CANCEL, c.typed);
        const bool cancelled = c.typed && !*c.typed;
        // A refused number shows a message dialog, which needs an answer queued in advance.
        if (!c.dialled && !cancelled)
            AnswerNextMessageDialog(wxID_OK); // the number is refused
        m_frame->m_textMensajes->Clear();
        ASSERT_TRUE(Command(ID_CONEXION_GSM));
        // Lets the attempt's remaining events run before the modem stops.
        RunEvents(50);
        modem.Stop();
        ExpectDisconnected();
        // When the number is dialled, the dial is the modem's last command and the log shows only
        // the error; otherwise the modem hears nothing and the log stays empty.
        if (c.dialled) {
            ASSERT_FALSE(modem.Modem().Commands().empty());
            EXPECT_EQ(modem.Modem().Commands().back(), c.dialled);
            EXPECT_EQ(Messages(), "Conexion Error.\n");
        } else {
            EXPECT_TRUE(modem.Modem().Commands().empty());
            EXPECT_EQ(Messages(), "");
        }
    }
}

TEST_F(Connection, SecondConnectionReplacesTheFirst)
{
    StationLink selvio(EQUIPO_SELVIO, StationLink::TCP);
    ASSERT_TRUE(selvio.Connect(*m_frame));
    // The test keeps its own reference to the first connection's port.
    const boost::shared_ptr<LogPort> first = m_frame->m_logPort;
    ASSERT_TRUE(selvio.Disconnect(*m_frame));

    // The other family: its own settings group, driver and manager.
    StationLink orvane(EQUIPO_ORVANE, StationLink::TCP);
    ASSERT_TRUE(orvane.Connect(*m_frame));
    ExpectConnected(EQUIPO_ORVANE);
    EXPECT_NE(dynamic_cast<OrvaneManager*>(m_frame->m_manager), nullptr);
    EXPECT_NE(m_frame->m_logPort, first);
    // A use count of 1 means only the test's copy remains.
    EXPECT_EQ(first.use_count(), 1) << "nothing of the first connection holds its port";
    EXPECT_EQ(m_frame->m_logView->m_logData, m_frame->m_logPort->GetData());
    // One line per event: connect, disconnect, connect.
    EXPECT_EQ(Messages(), "Conexion OK.\nDesconectar Equipo\nConexion OK.\n");
    EXPECT_FALSE(orvane.Heard().Commands().empty());
}

TEST_F(Connection, ConnectingDialogClosedWhileTheLinkComesUpLeavesNoLinkOpen)
{
    StationLink link(EQUIPO_SELVIO, StationLink::TCP);
    // The added latency keeps the connecting dialog up while the link comes up, so it can be
    // closed mid-way.
    link.Server().With([](SimStation& s) { s.Faults().latency = SimMs(300); });
    WhenShown<DlgIniciarConexion>([](DlgIniciarConexion& dialog) { dialog.Close(); });
    EXPECT_FALSE(link.Connect(*m_frame));
    ExpectFailed();
    // The manager is kept but not connected, and the station's last command shows that the link
    // was closed with EXIT.
    ASSERT_NE(m_frame->m_manager, nullptr);
    EXPECT_FALSE(m_frame->m_manager->IsConnected());
    EXPECT_TRUE(link.HeardLast("EXIT"));
}

TEST_F(Connection, ConnectingOnTheTerminalPageRunsAnEmptyCommand)
{
    // Page 2 of the notebook is the one whose connection fills the response text.
    m_frame->m_notebook->SetSelection(2);
    StationLink link(EQUIPO_SELVIO, StationLink::TCP);
    ASSERT_TRUE(link.Connect(*m_frame));
    EXPECT_TRUE(WaitFor([&] { return !m_frame->m_textRespuesta->IsEmpty(); }));
}

TEST_F(Connection, ConnectAndDisconnectTools)
{
    StationLink link(EQUIPO_ORVANE, StationLink::PTY);
    ASSERT_TRUE(Command(ID_EQUIPO_NV500));
    StoreSerialDevice(link.Server().SlaveName());
    wxToolBar* toolbar = m_frame->GetToolBar();
    ASSERT_TRUE(toolbar->GetToolEnabled(ID_CONEXION_DIRECTA));
    // OnLeftClick stands for a user's click on each tool.
    toolbar->OnLeftClick(ID_CONEXION_DIRECTA, false);
    ExpectConnected(EQUIPO_ORVANE);
    toolbar->OnLeftClick(ID_DESCONECTAR, false);
    ExpectDisconnected();
}

TEST_F(Connection, DropDownToolChoosesTheLink)
{
    StationLink link(EQUIPO_SELVIO, StationLink::TCP);
    ASSERT_TRUE(Command(ID_EQUIPO_SELVIO));
    StoreTcp(link.Server().Port());
    // Lets the family change settle on the toolbar before its controls are searched.
    RunEvents(100);
    std::vector<wxDropDownTool*> tools = Controls<wxDropDownTool>(m_frame->GetToolBar());
    ASSERT_EQ(tools.size(), 1u);
    wxDropDownTool* tool = tools[0];
    // Inside the popup's own loop: the user picks the TCP/IP link, and the popup closes.
    wxTimer pick;
    // The timer fires inside the popup's loop, sends the TCP/IP item to the tool, then presses
    // Escape to close the popup.
    pick.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        wxCommandEvent item(wxEVT_MENU, ID_CONEXION_TCPIP);
        tool->GetEventHandler()->ProcessEvent(item);
        wxUIActionSimulator().Char(WXK_ESCAPE);
    });
    pick.StartOnce(200);
    wxMouseEvent click(wxEVT_LEFT_DOWN);
    click.SetEventObject(tool);
    // The click opens the popup and returns only after the popup closes.
    tool->GetEventHandler()->ProcessEvent(click);
    // The connection, which rebuilds the toolbar and so destroys the tool, runs afterwards.
    ASSERT_TRUE(WaitFor([&] { return m_frame->m_state == STATE_CONNECTED; }));
    ExpectConnected(EQUIPO_SELVIO);
    // Connecting rebuilds the toolbar without a drop-down tool.
    EXPECT_TRUE(Controls<wxDropDownTool>(m_frame->GetToolBar()).empty());
}

// Erase, program reset and the debug report need nothing but the connection.
TEST_F(Connection, CommandsOfTheMainWindowOverALiveLink)
{
    StationLink link(EQUIPO_ORVANE, StationLink::TCP);
    ASSERT_TRUE(link.Connect(*m_frame));
    // Erase and reset each ask for confirmation first, so a Yes is queued before each command.
    AnswerNextQuestion(wxID_YES);
    ASSERT_TRUE(Command(ID_BORRAR_DATOS));
    ASSERT_TRUE(WaitFor([&] { return Messages().EndsWith("Ok\n\n"); }));
    AnswerNextQuestion(wxID_YES);
    ASSERT_TRUE(Command(ID_RESET_PROGRAMA));
    // The log keeps each command's "Ok" after the connection line.
    ASSERT_TRUE(WaitFor([&] { return Messages().EndsWith("Conexion OK.\nOk\n\nOk\n\n"); }));
    const wxString report = m_folder + "/informe.inf";
    AnswerNextFileDialog(wxID_OK, report);
    ASSERT_TRUE(Command(ID_INFORME_DEPURACION));
    ASSERT_TRUE(WaitFor([&] { return Messages().EndsWith("Recuperando informe del sistema\nOk\n\n"); }));
    wxFile file(report);
    wxString text;
    ASSERT_TRUE(file.ReadAll(&text));
    // The report written to the chosen file carries the station's counters.
    EXPECT_TRUE(text.Contains("Reinicios: 0, errores de bus: 0")) << text;
    const std::vector<std::string> heard = link.Heard().Commands();
    EXPECT_NE(std::find(heard.begin(), heard.end(), "ERASE"), heard.end());
    EXPECT_NE(std::find(heard.begin(), heard.end(), "RESET"), heard.end());
}

TEST_F(Connection, StationThatHangsUpDisconnectsTheWindow)
{
    StationLink link(EQUIPO_SELVIO, StationLink::TCP);
    ASSERT_TRUE(link.Connect(*m_frame));
    // Stopping the server makes the station hang up on the connected frame.
    link.Server().Stop();
    ASSERT_TRUE(WaitFor([&] { return m_frame->m_state == STATE_DISCONNECTED; }));
    // The frame logs the receive error and then disconnects by itself.
    EXPECT_TRUE(Messages().EndsWith(L"Error en recepción de datos.\nDesconectando equipo...\n"));
    ExpectDisconnected();
}

} // namespace
