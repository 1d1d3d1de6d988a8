/*
 * Drives MainFrame through the MainWindow fixture. Tests write settings into ConfigGroup sections,
 * open and close the window, send menu commands, and check its title, geometry, enable states, log
 * text and colours, and the calls a fake datalogger records. Connected tests often hold the driver
 * inside a call (HoldIn, WaitHeld) to keep a request running, act on the window, then call Resume
 * so the worker can finish. WaitFor polls until each asynchronous effect shows. Geometry runs both
 * with and without an openbox window manager.
 */
#include "boxcounter.h"
#include "ids.h"
#include "mainwindow.h"
#include "myapp.h"
#include "newestlines.h"
#include "settings/appconfig.h"
#include "settings/configgroup.h"
#include "signalclose.h"
#include "testdisplay.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#include <wx/display.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/log.h>

namespace {

TEST_F(MainWindow, ConfigurationLivesBesideTheExecutable)
{
    char exe[4096];
    // readlink does not terminate its result, so one byte is kept free and the terminator is
    // written at index n; a result of 0 or -1 fails the assertion before that write.
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    ASSERT_GT(n, 0);
    exe[n] = '\0';
    EXPECT_EQ(ConfigPathBesideExecutable(),
              wxFileName(wxFileName(exe).GetPath(), "tarvela.ini").GetFullPath());
}

TEST_F(MainWindow, FirstStartTitlesAndDefaults)
{
    // A window made directly by CreateMainWindow shows the version in its title. The one from Open
    // names the chosen equipo instead: NV500 by default, with EQUIPO_ORVANE.
    MainFrame* started = CreateMainWindow();
    EXPECT_EQ(started->GetTitle(), "Tarvela Datalogger v1.6.0");
    delete started;

    Open();
    EXPECT_EQ(m_frame->GetTitle(), "Tarvela Datalogger (NV500)");
    EXPECT_EQ(m_frame->GetSize(), wxSize(800, 600));
    EXPECT_EQ(m_frame->m_equipo, EQUIPO_ORVANE);
    EXPECT_TRUE(m_frame->m_menubar->IsChecked(ID_EQUIPO_NV500));
    EXPECT_FALSE(m_frame->m_menubar->IsChecked(ID_EQUIPO_SELVIO));

    // Choosing ID_EQUIPO_SELVIO renames both the title and the port settings label, and moves the
    // check mark. Choosing it a second time must leave the mark on it.
    ASSERT_TRUE(UserCommand(ID_EQUIPO_SELVIO));
    EXPECT_EQ(m_frame->GetTitle(), "Tarvela Datalogger (Selvio)");
    EXPECT_EQ(m_frame->m_menubar->GetLabel(ID_CONFIG_PUERTO), "Configuracion de Puerto (Selvio)");
    EXPECT_TRUE(m_frame->m_menubar->IsChecked(ID_EQUIPO_SELVIO));
    EXPECT_FALSE(m_frame->m_menubar->IsChecked(ID_EQUIPO_NV500));
    ASSERT_TRUE(UserCommand(ID_EQUIPO_SELVIO)); // the mark stays where it is
    EXPECT_TRUE(m_frame->m_menubar->IsChecked(ID_EQUIPO_SELVIO));
}

TEST_F(MainWindow, FamilyAndGeometryFromTheIniAndBack)
{
    struct Case
    {
        long stored;
        int family;
        long written;
    } cases[] = {{0, EQUIPO_SELVIO, 0}, {1, EQUIPO_ORVANE, 1}, {7, EQUIPO_ORVANE, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        {
            // Scoped so every write is done before Open reads the section.
            ConfigGroup group("MainFrame");
            group->Write("equipo", c.stored);
            group->Write("width", 760L);
            group->Write("height", 480L);
            group->Write("posx", 10L);
            group->Write("posy", 20L);
        }
        Open();
        EXPECT_EQ(m_frame->m_equipo, c.family);
        EXPECT_EQ(m_frame->GetSize(), wxSize(760, 480));
        // Closing saves the settings, so the read after it sees what the window wrote.
        Close();
        ConfigGroup group("MainFrame");
        EXPECT_EQ(group->ReadLong("equipo", -1), c.written);
    }
}

TEST_F(MainWindow, NegativeStoredGeometryOpensCentred)
{
    {
        ConfigGroup group("MainFrame");
        group->Write("width", 640L);
        group->Write("height", 480L);
        // With posx at -32000 the stored geometry is dropped as a whole: the expected size is the
        // 800x600 default, not the stored 640x480.
        group->Write("posx", -32000L);
        group->Write("posy", 20L);
    }
    Open();
    EXPECT_EQ(m_frame->GetSize(), wxSize(800, 600));
}

TEST_F(MainWindow, BadSettingsAndAnUncreatableTerminalFileAreSaidOnceInTheLog)
{
    BoxCounter boxes;
    RemoveConfig();
    const wxString ini = wxFileName(m_folder, "tarvela.ini").GetFullPath();
    // Two unreadable lines come before one valid section. A folder named terminal.txt then keeps
    // that file from being created.
    std::ofstream(ini.fn_str(), std::ios::binary) << "basura\n=sin clave\n[MainFrame]\nequipo=0\n";
    ASSERT_EQ(mkdir("terminal.txt", 0700), 0);

    // The window is built on that ini directly, without Open, so its startup messages can be read
    // from its own log control through the FrameProbe member pointer.
    MainFrame* started = CreateMainWindow(InstallConfig(ini));
    started->Show();
    RunEvents(50);
    wxTextCtrl* log = started->*(&FrameProbe::m_textMensajes);
    const wxString messages = log->GetValue();
    // Each problem must appear exactly once, and the log's first character must be red (255,0,0).
    EXPECT_EQ(Count(messages, L"líneas no válidas"), 1) << messages;
    EXPECT_EQ(Count(messages, L"No se pudo crear terminal.txt"), 1) << messages;
    wxTextAttr style;
    log->GetStyle(0, style);
    EXPECT_EQ(style.GetTextColour(), wxColour(255, 0, 0));
    // The one valid entry, equipo=0, still selects EQUIPO_SELVIO.
    EXPECT_EQ(started->m_equipo, EQUIPO_SELVIO) << "what could be read is used";
    delete started;
    RemoveConfig();
    // The lines it could not read stay where they were, around what it saved.
    EXPECT_EQ(FileText(ini).rfind("basura\n=sin clave\n[MainFrame]\nequipo=0\nwidth=", 0), 0u)
        << FileText(ini);
    // BoxCounter counts message boxes; these problems must raise none.
    EXPECT_EQ(boxes.boxes, 0);
    InstallConfig(ini);
}

TEST_F(MainWindow, StoredGeometryOffTheDisplayIsBroughtOntoIt)
{
    struct Case
    {
        long x, y, width, height;
    } cases[] = {{50, 50, 100000, 100000}, {5000, 4000, 760, 480}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        {
            ConfigGroup group("MainFrame");
            group->Write("posx", c.x);
            group->Write("posy", c.y);
            group->Write("width", c.width);
            group->Write("height", c.height);
        }
        Open();
        const wxRect area = wxDisplay(0u).GetClientArea();
        EXPECT_TRUE(area.Contains(m_frame->GetRect())) << m_frame->GetRect().x << "," << m_frame->GetRect().y;
        Close();
    }
}

// Parameterised on whether a window manager runs; the instantiation below names the two runs.
class Geometry : public MainWindow, public ::testing::WithParamInterface<bool>
{
};

// The window comes back where and as large as it was left, with a window manager (openbox)
// and without; with one, maximised too, and from there back to where it was before.
TEST_P(Geometry, ComesBackWhereAndAsLargeAsItWasLeft)
{
    std::unique_ptr<WindowManager> manager;
    if (GetParam()) {
        manager.reset(new WindowManager);
        ASSERT_TRUE(manager->Running());
    }
    {
        ConfigGroup group("MainFrame");
        group->Write("posx", 300L);
        group->Write("posy", 200L);
        group->Write("width", 742L);
        group->Write("height", 505L);
    }
    Open();
    if (GetParam()) {
        // Under a window manager, activation is awaited so placement is over before anything is
        // measured.
        EXPECT_TRUE(WaitFor([this] { return m_frame->IsActive(); }));
    }
    // With the frame at 300,200, the settled client origin must lie less than 20 pixels right and
    // 200 pixels below the corner.
    const wxPoint first = SettledClientOrigin(m_frame);
    EXPECT_EQ(m_frame->GetRect(), wxRect(300, 200, 742, 505));
    // The frame's decoration, menus and tool bar lie between its corner and its client area.
    EXPECT_GE(first.x, 300);
    EXPECT_LT(first.x, 320);
    EXPECT_GE(first.y, 200);
    EXPECT_LT(first.y, 400);

    // Moved and resized by its user.
    const wxRect left(150, 100, 760, 520);
    // Moved by SetSize, then closed so this rectangle is the one saved.
    m_frame->SetSize(left);
    const wxPoint where = SettledClientOrigin(m_frame);
    EXPECT_EQ(m_frame->GetRect(), left);
    Close();

    Open();
    // After reopening, both the client origin and the outer rectangle must match what was left.
    EXPECT_EQ(SettledClientOrigin(m_frame), where);
    EXPECT_EQ(m_frame->GetRect(), left);
    // The maximised part is only checked under a window manager.
    if (!GetParam())
        return;

    // Maximised, closed and reopened, the window must come back maximised. Unmaximising must then
    // restore the earlier rectangle and origin, so the normal geometry survives a maximised
    // session.
    m_frame->Maximize();
    ASSERT_TRUE(WaitFor([this] { return m_frame->IsMaximized(); }));
    Close();
    Open();
    EXPECT_TRUE(WaitFor([this] { return m_frame->IsMaximized(); }));
    SettledClientOrigin(m_frame);
    m_frame->Maximize(false);
    EXPECT_TRUE(WaitFor([this] { return !m_frame->IsMaximized(); }));
    EXPECT_EQ(SettledClientOrigin(m_frame), where);
    EXPECT_EQ(m_frame->GetRect(), left);
}

// Closed while its link is still ending, the window goes at once and is saved once the link is
// released: where and as large as it was, also under a window manager, which has let go of it.
TEST_F(MainWindow, GeometryIsKeptWhenTheWindowGoesBeforeItsLink)
{
    WindowManager manager;
    ASSERT_TRUE(manager.Running());
    // The driver is held in Erase with abort ignored (false), so the window is closed while the
    // worker is busy.
    FakeDatalogger& driver = m_selvio;
    Connect(&driver, false);
    EXPECT_TRUE(WaitFor([this] { return m_frame->IsActive(); }));
    const wxRect left(150, 100, 760, 520);
    m_frame->SetSize(left);
    SettledClientOrigin(m_frame);
    driver.HoldIn("Erase", false);
    AnswerNextQuestion(wxID_YES);
    ASSERT_TRUE(UserCommand(ID_BORRAR_DATOS));
    ASSERT_TRUE(driver.WaitHeld());
    // Close must hide the frame at once. The 300 ms of events pass before Resume lets the worker
    // end and the frame be destroyed.
    m_frame->Close();
    EXPECT_FALSE(m_frame->IsShown());
    RunEvents(300);
    driver.Resume();
    // Leaving wxTopLevelWindows means the frame is destroyed, so m_frame is cleared. The saved
    // geometry must equal the rectangle set before closing.
    ASSERT_TRUE(WaitFor([&] { return !wxTopLevelWindows.Find(m_frame); }));
    m_frame = nullptr;
    ConfigGroup group("MainFrame");
    EXPECT_EQ(wxRect(group->ReadLong("posx", -1), group->ReadLong("posy", -1), group->ReadLong("width", -1),
                     group->ReadLong("height", -1)),
              left);
}

// Desconectar while a command ignores the abort, then the window closed before the worker has
// taken its exit: the window still goes once the command returns, and the station gets its goodbye.
TEST_F(MainWindow, ClosedWhileItsLinkIsEndingTheWindowStillGoes)
{
    FakeDatalogger& driver = m_selvio;
    Connect(&driver, false);
    driver.HoldIn("Erase", false);
    AnswerNextQuestion(wxID_YES);
    ASSERT_TRUE(UserCommand(ID_BORRAR_DATOS));
    ASSERT_TRUE(driver.WaitHeld());
    // Desconectar is sent while Erase is held ignoring abort, and the window is closed before
    // Resume. Disconnect() must still be the driver's last call.
    ASSERT_TRUE(UserCommand(ID_DESCONECTAR));
    m_frame->Close();
    driver.Resume();
    ASSERT_TRUE(WaitFor([&] { return !wxTopLevelWindows.Find(m_frame); }));
    m_frame = nullptr;
    EXPECT_EQ(driver.Calls().back(), "Disconnect()");
}

// Once shown and placed the window goes where it is moved, also when it never had the focus on a
// display without a window manager (nothing else tells it that it has been placed).
TEST_F(MainWindow, AMoveOnceShownStands)
{
    {
        ConfigGroup group("MainFrame");
        group->Write("posx", 20L);
        group->Write("posy", 30L);
        group->Write("width", 400L);
        group->Write("height", 300L);
    }
    Open();
    SettledClientOrigin(m_frame);
    // A move made after the window has settled must stick.
    m_frame->Move(200, 150);
    SettledClientOrigin(m_frame);
    EXPECT_EQ(m_frame->GetPosition(), wxPoint(200, 150));
}

INSTANTIATE_TEST_SUITE_P(WindowManager, Geometry, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             // Names the runs Openbox and None instead of numeric indices.
                             return info.param ? "Openbox" : "None";
                         });

// What a shutdown of the system, a kill or a closed terminal does: as the close box.
TEST_F(MainWindow, TerminationSignalsCloseTheWindowAsTheCloseBoxDoes)
{
    // Each signal gets its own driver and window. The object from CloseMainWindowOnSignals is
    // destroyed at the end of each iteration.
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        FakeDatalogger driver;
        Connect(&driver, false);
        // The size stored is the one the window manager has settled on, not one on the way.
        SettledClientOrigin(m_frame);
        std::unique_ptr<CloseOnSignals> signals = CloseMainWindowOnSignals();
        // raise delivers the signal to this process. The window must then go with Disconnect()
        // last, inout.log written and the settled width of 800 saved.
        ASSERT_EQ(raise(signal), 0);
        ASSERT_TRUE(WaitFor([&] { return !wxTopLevelWindows.Find(m_frame); }));
        m_frame = nullptr;
        EXPECT_EQ(driver.Calls().back(), "Disconnect()");
        EXPECT_TRUE(wxFileName::FileExists("inout.log"));
        ConfigGroup group("MainFrame");
        EXPECT_EQ(group->ReadLong("width", -1), 800);
        // Deleted so the next iteration cannot pass on this one's saved width.
        group->DeleteEntry("width");
    }
}

TEST_F(MainWindow, ATerminationSignalWaitsForTheOpenDialog)
{
    FakeDatalogger driver;
    // Held in Connect, so the dialog's modal loop is running when SIGTERM arrives.
    driver.HoldIn("Connect");
    Open();
    std::unique_ptr<CloseOnSignals> signals = CloseMainWindowOnSignals();
    // The manager is built here on the held driver, and the connect dialog is shown modally on it.
    m_frame->m_manager = new DataloggerManager(m_frame, &driver);
    {
        DlgIniciarConexion dialog(m_frame, wxID_ANY, m_frame->m_manager, wxDefaultPosition,
                                  wxDefaultSize);
        OnceShown(dialog, [&](wxDialog&) {
            ASSERT_TRUE(driver.WaitHeld());
            // Inside the modal loop the signal must neither end the dialog nor destroy the frame.
            // ShowModal returns 0 once the driver resumes, and the window goes only after the
            // dialog scope ends.
            ASSERT_EQ(raise(SIGTERM), 0);
            RunEvents(200);
            EXPECT_TRUE(dialog.IsModal()) << "the dialog is not pulled from under its caller";
            driver.Resume();
        });
        EXPECT_EQ(dialog.ShowModal(), 0);
        RunEvents(200);
        EXPECT_TRUE(wxTopLevelWindows.Find(m_frame)) << "nor the window from under the handler";
    }
    ASSERT_TRUE(WaitFor([&] { return !wxTopLevelWindows.Find(m_frame); }));
    m_frame = nullptr;
    EXPECT_EQ(driver.Calls().back(), "Disconnect()");
}

TEST_F(MainWindow, SettingsAndMasksReachTheIniFileInWindows1252)
{
    // The mask text holds the single byte 0xE9. The ini written by RemoveConfig must hold that
    // same byte, which a multibyte encoding would not produce.
    std::ofstream("sondas.tdr", std::ios::binary) << ";T1;&Temperatura \xE9;\r\n";
    Open();
    Close();
    RemoveConfig(); // writes the file
    const std::string ini = FileText("tarvela.ini");
    // The fixture is pointed back at the test folder's ini after the text has been read.
    InstallConfig(wxFileName(m_folder, "tarvela.ini").GetFullPath());
    EXPECT_NE(ini.find("[MainFrame]"), std::string::npos);
    EXPECT_NE(ini.find("equipo=1"), std::string::npos);
    EXPECT_NE(ini.find("T1=Temperatura \xE9"), std::string::npos) << ini;
}

// A mask line longer than 64 KiB is refused with one line in the log; the others are imported.
TEST_F(MainWindow, AMaskLineLongerThan64KiBIsSaidOnceInTheLog)
{
    // 100000 bytes on the T1 line exceed 64 KiB (65536). That line is dropped with one message
    // naming sondas.tdr, while H1 on the next line is still imported into Masks.
    std::ofstream("sondas.tdr", std::ios::binary)
        << ";T1;&" << std::string(100000, 'x') << ";\r\n;H1;&Humedad;\r\n";
    Open();
    RunEvents(50);
    const wxString messages = m_frame->m_textMensajes->GetValue();
    EXPECT_EQ(Count(messages, L"de más de 64 KiB"), 1) << messages;
    EXPECT_NE(messages.Find("sondas.tdr"), wxNOT_FOUND) << messages;
    ConfigGroup masks("Masks");
    EXPECT_FALSE(masks->HasEntry("T1"));
    EXPECT_EQ(masks->Read("H1", wxString()), "Humedad");
}

TEST_F(MainWindow, EnableStatesFollowTheConnection)
{
    FakeDatalogger& driver = m_selvio;
    Open();
    // Walks every id from ID_CONEXION_DIRECTA to ID_ACERCA_DE, which relies on their numeric
    // order. Ids from ID_DESCONECTAR to ID_VOLCAR_MEMORIA are enabled only when connected;
    // ID_CONFIG_APLICACION and ID_ACERCA_DE are enabled in both states; the rest are enabled only
    // when disconnected.
    auto expectState = [this](bool connected) {
        for (int id = ID_CONEXION_DIRECTA; id <= ID_ACERCA_DE; ++id) {
            bool enabled = !connected;
            if (id >= ID_DESCONECTAR && id <= ID_VOLCAR_MEMORIA)
                enabled = connected;
            if (id == ID_CONFIG_APLICACION || id == ID_ACERCA_DE)
                enabled = true;
            EXPECT_EQ(MenuEnabled(id), enabled) << "menu item " << id;
        }
        // The connect and disconnect tools are swapped in and out rather than disabled. Tools from
        // ID_CONFIGURAR_CANALES to ID_BORRAR_DATOS stay present and follow the connection, and
        // m_buttonCancelar stays disabled in both states.
        wxToolBar* toolbar = m_frame->GetToolBar();
        EXPECT_EQ(toolbar->FindById(ID_CONEXION_DIRECTA) != nullptr, !connected);
        EXPECT_EQ(toolbar->FindById(ID_DESCONECTAR) != nullptr, connected);
        for (int id = ID_CONFIGURAR_CANALES; id <= ID_BORRAR_DATOS; ++id) {
            ASSERT_NE(toolbar->FindById(id), nullptr) << "tool " << id;
            EXPECT_EQ(toolbar->GetToolEnabled(id), connected) << "tool " << id;
        }
        EXPECT_EQ(m_frame->m_textComando->IsEnabled(), connected);
        EXPECT_EQ(m_frame->m_buttonEnviar->IsEnabled(), connected);
        EXPECT_EQ(m_frame->m_buttonLimpiar->IsEnabled(), connected);
        EXPECT_FALSE(m_frame->m_buttonCancelar->IsEnabled());
    };

    expectState(false);
    EXPECT_FALSE(m_frame->CheckConnection());
    // UserCommand returns false when the command does not run.
    EXPECT_FALSE(UserCommand(ID_BORRAR_DATOS)); // a disabled command does not run
    SaveScreenshot(m_frame, "main-window-disconnected");

    // Connecting must empty the reply field, and a change of equipo must be refused while
    // connected.
    m_frame->m_textRespuesta->SetValue("old");
    Connect(&driver, false);
    expectState(true);
    EXPECT_TRUE(m_frame->CheckConnection());
    EXPECT_TRUE(m_frame->m_textRespuesta->IsEmpty());
    EXPECT_FALSE(UserCommand(ID_EQUIPO_SELVIO));
    SaveScreenshot(m_frame, "main-window-connected");

    ASSERT_TRUE(UserCommand(ID_DESCONECTAR));
    expectState(false);
    EXPECT_FALSE(m_frame->CheckConnection());
    EXPECT_TRUE(Messages().EndsWith("Desconectar Equipo\n"));
}

TEST_F(MainWindow, LogColoursEachLine)
{
    Open();
    // Log appends a newline, so "Ok\n" becomes "Ok\n\n". Offset 4 is where "Error" starts: blue
    // (0,0,255) for false, red for true.
    m_frame->Log("Ok\n", false);
    m_frame->Log("Error\n", true);
    EXPECT_EQ(Messages(), "Ok\n\nError\n\n");
    EXPECT_EQ(ColourAt(0), wxColour(0, 0, 255));
    EXPECT_EQ(ColourAt(4), wxColour(255, 0, 0));
}

// A long session keeps the newest messages, whole and in their colours.
TEST_F(MainWindow, LogKeepsTheNewestLines)
{
    Open();
    // With 300 lines more than kViewLines, only the last kViewLines remain. "linea 300" comes
    // first, even and blue, and "linea 301" second, odd and red.
    const int kLogged = kViewLines + 300;
    for (int i = 0; i < kLogged; ++i)
        m_frame->Log(wxString::Format("linea %d", i), i % 2 == 1);
    wxString newest;
    for (int i = kLogged - kViewLines; i < kLogged; ++i)
        newest += wxString::Format("linea %d\n", i);
    EXPECT_EQ(Messages(), newest);
    EXPECT_EQ(ColourAt(0), wxColour(0, 0, 255)) << "an even line, blue";
    EXPECT_EQ(ColourAt(Messages().Find("linea 301")), wxColour(255, 0, 0));
}

TEST_F(MainWindow, EraseAndResetAnswerOkOrError)
{
    FakeDatalogger& driver = m_selvio;
    // Reset is made to fail. Erase logs Ok, reset logs Error in red from where the log had ended,
    // and each command reaches the driver exactly once.
    driver.Fail("Reset");
    Connect(&driver, false);
    AnswerNextQuestion(wxID_YES);
    ASSERT_TRUE(UserCommand(ID_BORRAR_DATOS));
    ASSERT_TRUE(LogEndsWith("Ok\n\n"));
    const long errorAt = m_frame->m_textMensajes->GetLastPosition();
    AnswerNextQuestion(wxID_YES);
    ASSERT_TRUE(UserCommand(ID_RESET_PROGRAMA));
    ASSERT_TRUE(LogEndsWith("Error\n\n"));
    EXPECT_EQ(ColourAt(errorAt), wxColour(255, 0, 0));
    const std::vector<std::string> calls = driver.Calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "Erase()"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "Reset()"), 1);
}

TEST_F(MainWindow, IdleDrainDisconnectsOnABrokenLink)
{
    FakeDatalogger& driver = m_selvio;
    // Three scripted read results, the last -1. The third read makes the drain log the error and
    // disconnect, and the window is disconnected before the worker's Disconnect() shows.
    m_port->results = {3, 8, -1};
    Connect(&driver, false);
    ASSERT_TRUE(WaitFor([this] { return m_frame->m_state == STATE_DISCONNECTED; }));
    EXPECT_TRUE(Messages().EndsWith(L"Error en recepción de datos.\nDesconectando equipo...\n"));
    EXPECT_EQ(m_port->reads, 3);
    EXPECT_EQ(m_frame->GetToolBar()->FindById(ID_DESCONECTAR), nullptr);
    EXPECT_FALSE(m_frame->CheckConnection());
    // The window is back at once; the worker says goodbye behind it.
    EXPECT_TRUE(WaitFor([&] { return driver.Calls().back() == "Disconnect()"; })) << driver.Calls().back();
}

TEST_F(MainWindow, IdleDrainWithNothingToReadChangesNothing)
{
    FakeDatalogger& driver = m_selvio;
    Connect(&driver, false);
    // Two or more reads show the drain has run repeatedly without touching the state or the log.
    ASSERT_TRUE(WaitFor([this] { return m_port->reads >= 2; }));
    EXPECT_EQ(m_frame->m_state, STATE_CONNECTED);
    EXPECT_EQ(Messages(), "");
}

TEST_F(MainWindow, StaleIdleEventAfterDisconnectDoesNothing)
{
    FakeDatalogger& driver = m_selvio;
    Connect(&driver, false);
    ASSERT_TRUE(UserCommand(ID_DESCONECTAR));
    // StaleIdleEventReadsThePort tells whether an idle event handled now touches the port. After
    // disconnecting it must not, and the log keeps only the disconnect line.
    EXPECT_FALSE(StaleIdleEventReadsThePort());
    EXPECT_EQ(Messages(), "Desconectar Equipo\n");
}

TEST_F(MainWindow, IdleDrainLeavesThePortAloneWhileARequestRuns)
{
    FakeDatalogger& driver = m_selvio;
    driver.HoldIn("Erase");
    Connect(&driver, false);
    AnswerNextQuestion(wxID_YES);
    ASSERT_TRUE(UserCommand(ID_BORRAR_DATOS));
    ASSERT_TRUE(driver.WaitHeld());
    // An idle event posted just before the request was taken.
    EXPECT_FALSE(StaleIdleEventReadsThePort());
    m_port->results.clear();
    driver.Resume();
    ASSERT_TRUE(LogEndsWith("Ok\n\n"));
    EXPECT_EQ(m_frame->m_state, STATE_CONNECTED);
}

// A request the frame did not make: the terminal's, a dialog's, or one naming another handler.
TEST_F(MainWindow, IdleDrainNeverTakesTheReplyOfAnyWindowsRequest)
{
    FakeDatalogger& driver = m_selvio;
    Connect(&driver, false);
    wxEvtHandler other;
    int otherAnswers = 0;
    other.Bind(wxEVT_DATALOGGER_COMMAND_EXECUTED, [&](wxDataloggerResponseEvent&) { ++otherAnswers; });
    FakeFile out;
    // First a request with no target, then one naming other. Each is held in ExecuteCommand while
    // a stale idle event must not read the port, then resumed and awaited before the next.
    for (wxEvtHandler* target : {static_cast<wxEvtHandler*>(nullptr), &other}) {
        driver.HoldIn("ExecuteCommand");
        ASSERT_TRUE(m_frame->m_manager->ExecuteCommand("", &out, target));
        ASSERT_TRUE(driver.WaitHeld());
        EXPECT_FALSE(StaleIdleEventReadsThePort());
        m_port->results.clear();
        driver.Resume();
        ASSERT_TRUE(WaitFor([&] { return !driver.Held(); }));
    }
    // The worker posts to other after the driver returns: other must outlive that.
    ASSERT_TRUE(WaitFor([&] { return otherAnswers == 1; }));
    // The drain runs again once nothing waits, and finds nothing amiss.
    const int reads = m_port->reads;
    // A read count above the one taken after both requests shows the drain has resumed.
    ASSERT_TRUE(WaitFor([&] { return m_port->reads > reads; }));
    EXPECT_EQ(m_frame->m_state, STATE_CONNECTED);
}

TEST_F(MainWindow, IdleDrainLetsGoOfAStationThatNeverStopsSending)
{
    FakeDatalogger& driver = m_selvio;
    m_port->babbling = true;
    Connect(&driver, false);
    ASSERT_TRUE(WaitFor([this] { return m_port->reads > 0; }));
    // With the port kept sending, 300 ms of events must pass without leaving STATE_CONNECTED.
    RunEvents(300); // each idle event drains a bounded amount and returns
    EXPECT_EQ(m_frame->m_state, STATE_CONNECTED);
    m_port->babbling = false;
}

// Whatever the link does, the window is back at once; the worker releases the link behind it.
TEST_F(MainWindow, DisconnectingNeverWaitsOnTheLink)
{
    struct Case
    {
        const char* name;
        const char* held;
        bool abortable;
    } cases[] = {
        {"a command that ends on abort", "Erase", true},
        {"a command that ignores abort", "Erase", false},
        {"a disconnect that hangs", "Disconnect", false},
    };
    // Each case uses a fresh driver. In the Erase cases the command is started and held first; in
    // the Disconnect case the hold is reached only after ID_DESCONECTAR. ID_DESCONECTAR must
    // return within one second either way.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeDatalogger driver;
        Connect(&driver, false);
        driver.HoldIn(c.held, c.abortable);
        if (std::string(c.held) == "Erase") {
            AnswerNextQuestion(wxID_YES);
            ASSERT_TRUE(UserCommand(ID_BORRAR_DATOS));
            ASSERT_TRUE(driver.WaitHeld());
        }
        EXPECT_LT(SecondsIn(ID_DESCONECTAR), 1.0);
        EXPECT_EQ(m_frame->m_state, STATE_DISCONNECTED);
        EXPECT_FALSE(m_frame->CheckConnection());
        if (std::string(c.held) == "Disconnect") {
            ASSERT_TRUE(driver.WaitHeld());
        }
        driver.Resume();
        // The link is still closed.
        ASSERT_TRUE(WaitFor([&] {
            const std::vector<std::string> calls = driver.Calls();
            return calls.back() == "Disconnect()" && !driver.Held();
        }));
        Close();
        EXPECT_TRUE(wxFileName::FileExists("inout.log"));
        wxRemoveFile("inout.log");
    }
}

TEST_F(MainWindow, ClosingNeverWaitsOnTheLink)
{
    FakeDatalogger& driver = m_selvio;
    Connect(&driver, false);
    m_frame->Move(40, 30);
    RunEvents(100);
    // Read after the move is processed; it must match what the window saves when it goes after
    // Resume.
    const wxPoint where = m_frame->GetPosition();
    driver.HoldIn("Erase", false);
    AnswerNextQuestion(wxID_YES);
    ASSERT_TRUE(UserCommand(ID_BORRAR_DATOS));
    ASSERT_TRUE(driver.WaitHeld());

    const auto start = std::chrono::steady_clock::now();
    m_frame->Close(); // the close box
    // Close must return within one second and hide the window while the driver is still held.
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 1.0);
    EXPECT_FALSE(m_frame->IsShown());
    EXPECT_TRUE(driver.Held());

    driver.Resume();
    ASSERT_TRUE(WaitFor([&] { return !wxTopLevelWindows.Find(m_frame); }));
    m_frame = nullptr;
    EXPECT_EQ(driver.Calls().back(), "Disconnect()");
    EXPECT_TRUE(wxFileName::FileExists("inout.log"));
    ConfigGroup group("MainFrame");
    EXPECT_EQ(group->ReadLong("posx", -1), where.x);
    EXPECT_EQ(group->ReadLong("posy", -1), where.y);
}

TEST_F(MainWindow, DebugReportOnSelvioAsksForNoFile)
{
    FakeDatalogger& driver = m_selvio;
    Connect(&driver, false);
    ASSERT_TRUE(UserCommand(ID_INFORME_DEPURACION));
    // On a Selvio station the report is refused with one red line.
    EXPECT_EQ(Messages(), L"El informe de depuración es solo para equipos NV500\n");
    EXPECT_EQ(ColourAt(0), wxColour(255, 0, 0));
}

TEST_F(MainWindow, DebugReportCancelledSendsNothing)
{
    FakeOrvane& driver = m_orvane;
    Connect(&driver, true);
    // Cancelling the file dialog leaves the log empty and Connect() as the driver's only call.
    AnswerNextFileDialog(wxID_CANCEL);
    ASSERT_TRUE(UserCommand(ID_INFORME_DEPURACION));
    RunEvents(100);
    EXPECT_EQ(Messages(), "");
    EXPECT_EQ(driver.Calls(), (std::vector<std::string>{"Connect()"}));
}

TEST_F(MainWindow, DebugReportIsWrittenToTheChosenFile)
{
    FakeOrvane& driver = m_orvane;
    Connect(&driver, true);
    const wxString path = wxFileName(m_folder, "informe.inf").GetFullPath();
    AnswerNextFileDialog(wxID_OK, path);
    ASSERT_TRUE(UserCommand(ID_INFORME_DEPURACION));
    ASSERT_TRUE(LogEndsWith("Ok\n\n"));
    // The dialog must be a save dialog that asks before overwriting. The file gets one line per
    // node followed by the debug log.
    EXPECT_EQ(LastFileDialog().style & (wxFD_SAVE | wxFD_OVERWRITE_PROMPT),
              wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    EXPECT_TRUE(Messages().StartsWith("\nRecuperando informe del sistema\n"));
    EXPECT_EQ(FileText(path), "Nodo 0: Norte\nNodo 1: Sur\nNodo 2: Este\nDBGLOG");
}

TEST_F(MainWindow, DebugReportIntoAFileThatCannotBeCreatedAsksTheStationNothing)
{
    // A station without nodes: its debug counters would be reset with nothing saved.
    FakeOrvane& driver = m_orvane;
    driver.nodes.clear();
    Connect(&driver, true);
    // The folder does not exist, so only Connect() is recorded. The log ends with Error, and the
    // character two before its end must be red.
    AnswerNextFileDialog(wxID_OK, wxFileName(m_folder + "/no-such-folder", "informe.inf").GetFullPath());
    ASSERT_TRUE(UserCommand(ID_INFORME_DEPURACION));
    RunEvents(100);
    EXPECT_EQ(driver.Calls(), (std::vector<std::string>{"Connect()"}));
    EXPECT_TRUE(Messages().EndsWith("Error\n\n"));
    EXPECT_EQ(ColourAt(m_frame->m_textMensajes->GetLastPosition() - 2), wxColour(255, 0, 0));
}

// A report file on a disk that takes nothing: the failure is said once in red, no box comes, and
// the station's counters are kept for a report that reaches a file.
TEST_F(MainWindow, DebugReportOntoAFullDiskIsSaidOnceAndKeepsTheCounters)
{
    FakeOrvane& driver = m_orvane;
    Connect(&driver, true);
    const wxString path = wxFileName(m_folder, "informe.inf").GetFullPath();
    // The report path links to /dev/full, where writes fail with ENOSPC. The message must carry
    // that error's system text once and in red, with no DebugReset() sent and no box.
    ASSERT_EQ(symlink("/dev/full", path.fn_str()), 0);
    BoxCounter boxes;
    AnswerNextFileDialog(wxID_OK, path);
    ASSERT_TRUE(UserCommand(ID_INFORME_DEPURACION));
    ASSERT_TRUE(LogEndsWith("Error\n\n")) << Messages();
    const wxString failure = "Error al escribir en el fichero " + path + ": " + wxSysErrorMsgStr(ENOSPC);
    EXPECT_EQ(Count(Messages(), failure), 1) << Messages();
    EXPECT_EQ(LineColour(m_frame->m_textMensajes, failure), wxColour(255, 0, 0));
    const std::vector<std::string> calls = driver.Calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "DebugReset()"), 0);
    EXPECT_EQ(boxes.boxes, 0);
}

TEST_F(MainWindow, RefusedDebugReportReleasesItsFile)
{
    FakeOrvane& driver = m_orvane;
    driver.HoldIn("Erase");
    Connect(&driver, true);
    AnswerNextQuestion(wxID_YES);
    ASSERT_TRUE(UserCommand(ID_BORRAR_DATOS));
    ASSERT_TRUE(driver.WaitHeld());
    // Erase is held while five resets are queued, so the report is refused. After Resume, six Ok
    // lines (the erase and five resets) show the queued work finished.
    for (int i = 0; i < 5; ++i) {
        AnswerNextQuestion(wxID_YES);
        ASSERT_TRUE(UserCommand(ID_RESET_PROGRAMA));
    }
    AnswerNextFileDialog(wxID_OK, wxFileName(m_folder, "informe.inf").GetFullPath());
    ASSERT_TRUE(UserCommand(ID_INFORME_DEPURACION)); // refused: the queue is full
    driver.Resume();
    ASSERT_TRUE(WaitFor([&] { return Count(Messages(), "Ok\n") == 6; }));
}

TEST_F(MainWindow, ExitAbortsTheRunningCommandBeforeClosingTheFiles)
{
    FakeDatalogger& driver = m_selvio;
    driver.HoldIn("Erase");
    Connect(&driver, false);
    AnswerNextQuestion(wxID_YES);
    ASSERT_TRUE(UserCommand(ID_BORRAR_DATOS));
    ASSERT_TRUE(driver.WaitHeld());
    // Closed while Erase is held: Abort(busy) must appear among the calls, with Disconnect() last.
    Close();
    const std::vector<std::string> calls = driver.Calls();
    EXPECT_EQ(calls.back(), "Disconnect()");
    EXPECT_NE(std::find(calls.begin(), calls.end(), "Abort(busy)"), calls.end());
    // The capture of the link and the terminal file are written at exit.
    EXPECT_TRUE(wxFileName::FileExists("inout.log"));
    // terminal.txt holds one timestamp, checked by length only against a sample of the same
    // format.
    EXPECT_EQ(FileText("terminal.txt").size(), std::string("05-03-2016 14:07:09").size());
}

TEST_F(MainWindow, ExitWithoutAConnectionWritesNoTrafficLog)
{
    Open();
    Close();
    // Without a connection no traffic capture is written, but terminal.txt is.
    EXPECT_FALSE(wxFileName::FileExists("inout.log"));
    EXPECT_TRUE(wxFileName::FileExists("terminal.txt"));
}

TEST_F(MainWindow, DefaultFilesComeFromTheOptions)
{
    {
        ConfigGroup group("console_settings");
        // def_retrieve on yields retrieve_file. def_dump off yields an empty name despite
        // dump_file, and FILE_SAVEP and the unknown kind 9 are empty too.
        group->Write("def_retrieve", true);
        group->Write("retrieve_file", "datos.dat");
        group->Write("def_dump", false);
        group->Write("dump_file", "volcado.txt");
    }
    Open();
    EXPECT_EQ(m_frame->GetDefaultFile(FILE_RETRIEVE), "datos.dat");
    EXPECT_EQ(m_frame->GetDefaultFile(FILE_DUMP), "");
    EXPECT_EQ(m_frame->GetDefaultFile(FILE_SAVEP), "");
    EXPECT_EQ(m_frame->GetDefaultFile(9), "");
}

} // namespace
