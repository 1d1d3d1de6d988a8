/*
 * Runs the main window: it builds the toolbar and enables commands by connection state, and it
 * reports datalogger answers in the message log. A connection ends in two steps: the manager is
 * told to shut down, then m_endTimer polls FinishDisconnect every kEndPollMs until the worker has
 * let go of the link. The same timer also holds back a close that was asked for while a dialog is
 * open, and destroys a window that was hidden while its link was still ending. Idle events drain
 * the logging port between requests, and a read error there disconnects.
 */
#include "mainframe.h"

#include "appinfo.h"
#include "dlgabout.h"
#include "dlgpregunta.h"
#include "dtlgmanager/dtlgmanager.h"
#include "errorline.h"
#include "ids.h"
#include "logportview.h"
#include "modalwindows.h"
#include "newestlines.h"
#include "ports/logcomport.h"
#include "ports/logport.h"
#include "settings/configgroup.h"
#include "settings/dlgconfiguracion.h"
#include "streams/filestreams.h"
#include "widgets/chosenfile.h"
#include "widgets/dropdowntool.h"

#include "borrar_datos.xpm"
#include "conectar.xpm"
#include "configurar_canales.xpm"
#include "desconectar.xpm"
#include "enviar_programa.xpm"
#include "fecha_hora.xpm"
#include "recuperar_nuevo.xpm"
#include "recuperar_programa.xpm"
#include "recuperar_todo.xpm"
#include "tarvela.xpm"
#include "ver_entradas.xpm"

#include <chrono>
#include <csignal>
#include <wx/dialog.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/toolbar.h>

namespace {

// How often an ending connection is looked at.
const int kEndPollMs = 50;
// Bytes drained per idle event: a station that never stops sending cannot hold the window.
const int kDrainLimit = 4096;

// One toolbar button: its command id, its label (also used as its tooltip), and the XPM data its
// bitmap is built from.
struct Tool
{
    int id;
    const char* label;
    const char* const* picture;
};

// The tools that follow the connect or disconnect tool, after a separator.
const Tool kCommandTools[] = {
    {ID_VER_SENSORES, "Ver Entradas", ver_entradas_xpm},
    {ID_RECUPERAR_NUEVO, "Recuperar Nuevo", recuperar_nuevo_xpm},
    {ID_RECUPERAR_TODO, "Recuperar Todo", recuperar_todo_xpm},
    {ID_ENVIAR_PROGRAMA, "Enviar Programa", enviar_programa_xpm},
    {ID_RECUPERAR_PROGRAMA, "Recuperar Programa", recuperar_programa_xpm},
    {ID_FECHA_HORA, "Fecha y Hora", fecha_hora_xpm},
    {ID_BORRAR_DATOS, "Borrar Datos", borrar_datos_xpm},
};

// Adds a plain button with no disabled bitmap, so wxWidgets derives the greyed look itself.
void AddTool(wxToolBar* toolbar, int id, const wxString& label, const char* const* picture,
             const wxString& shortHelp)
{
    toolbar->AddTool(id, label, wxBitmap(picture), wxNullBitmap, wxITEM_NORMAL, shortHelp);
}

} // namespace

// Routes the datalogger's error, done and idle events from any id to the frame. Terminal answers
// go to m_terminalAnswers and do not arrive here.
wxBEGIN_EVENT_TABLE(MainFrame, MainFrameGui)
    EVT_DATALOGGER_ERROR(wxID_ANY, MainFrame::OnDataloggerError)
    EVT_DATALOGGER_DONE(wxID_ANY, MainFrame::OnDataloggerDone)
    EVT_DATALOGGER_IDLE(wxID_ANY, MainFrame::OnDataloggerIdle)
wxEND_EVENT_TABLE()

MainFrame::MainFrame(wxWindow* parent, wxWindowID id)
    : MainFrameGui(parent, id, "Tarvela", wxDefaultPosition, wxSize(500, 354),
                   wxDEFAULT_FRAME_STYLE | wxTAB_TRAVERSAL),
      m_manager(nullptr), m_equipo(EQUIPO_ORVANE), m_logView(nullptr), m_state(0),
      m_terminalStream(true), m_terminalFile(nullptr), m_terminalFailureSaid(false), m_historyIndex(0),
      m_endTimer([this] { OnEndTimer(); }), m_placement(this), m_closing(false), m_closeAsked(false)
{
    SetIcon(wxIcon(tarvela_xpm));
    ModalWindows::Get(); // before the first dialog opens

    m_logView = new wxLogPortView(m_panelES, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                  wxSUNKEN_BORDER);
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_logView, 1, wxEXPAND, 0);
    m_panelES->SetSizer(sizer);

    // The toolbar must exist before SetConnectionState, because BuildToolbar fills it through
    // GetToolBar.
    CreateToolBar(wxTB_FLAT | wxTB_HORIZONTAL, wxID_ANY, "toolbar");
    GetToolBar()->SetToolBitmapSize(wxSize(48, 48));

    LoadSettings();
    // Starts disconnected, which builds the toolbar, sets the enabled state of menus and controls,
    // and sets the title from m_equipo.
    SetConnectionState(STATE_DISCONNECTED);
    // A write past a file-size limit then fails as on a full disk, which is said, instead of
    // ending the program without a word.
    std::signal(SIGXFSZ, SIG_IGN);
    // Needs m_textRespuesta, which MainFrameGui has already created. It also binds the terminal's
    // answer handler.
    OpenTerminal();
    Bind(wxEVT_CLOSE_WINDOW, &MainFrame::OnClose, this);
    Bind(wxEVT_CHAR_HOOK, &MainFrame::OnKeyDown, this);
}

// Order matters: shutdown, then settings, then the manager and driver are ended, and only after
// that are files closed and failures printed.
MainFrame::~MainFrame()
{
    // Stop a long transfer and end the worker before the files it writes into are closed.
    if (m_manager)
        m_manager->Shutdown();
    SaveSettings();
    EndConnection();
    // No window is left to say what could not be written.
    if (m_terminalFile)
        m_terminalFile->Close();
    const wxString terminal = TerminalFailure();
    if (!terminal.empty())
        PrintErrorLine(terminal);
    // The serial logging port's traffic is saved in preference to the plain one. A non-empty
    // result is printed, like the terminal failure above it.
    wxString traffic;
    if (m_logComPort)
        traffic = m_logComPort->GetData()->SaveToFiles(wxString());
    else if (m_logPort)
        traffic = m_logPort->GetData()->SaveToFiles(wxString());
    if (!traffic.empty())
        PrintErrorLine(traffic);
    m_terminalStream.Clear();
}

// The colour is set as the default style before appending, so only the new text is red (error) or
// blue.
void MainFrame::Log(const wxString& text, bool error)
{
    wxTextAttr style = m_textMensajes->GetDefaultStyle();
    style.SetTextColour(error ? wxColour(255, 0, 0) : wxColour(0, 0, 255));
    m_textMensajes->SetDefaultStyle(style);
    AppendNewestLines(m_textMensajes, text + "\n");
}

// Maps FILE_RETRIEVE..FILE_DUMP to a pair of keys in "console_settings". The stored path is
// returned only when its "def_" flag is true; otherwise, or for an index out of range, the result
// is empty. For example, FILE_DUMP reads "def_dump" and then "dump_file".
wxString MainFrame::GetDefaultFile(int which)
{
    static const char* const keys[][2] = {
        {"def_retrieve", "retrieve_file"},
        {"def_savep", "savep_file"},
        {"def_loadp", "loadp_file"},
        {"def_dump", "dump_file"},
    };
    if (which < FILE_RETRIEVE || which > FILE_DUMP)
        return wxString();
    ConfigGroup group("console_settings");
    if (!group->ReadBool(keys[which][0], false))
        return wxString();
    return group->Read(keys[which][1], wxString());
}

bool MainFrame::CheckConnection()
{
    return m_manager && m_manager->IsConnected();
}

OrvaneManager* MainFrame::OrvaneOnly(const wxString& operation)
{
    // Also yields null when there is no manager at all, so the message is logged in that case too.
    OrvaneManager* orvane = dynamic_cast<OrvaneManager*>(m_manager);
    if (!orvane)
        Log(operation + L" es solo para equipos NV500", true);
    return orvane;
}

wxString MainFrame::GetEquipoName() const
{
    return m_equipo == EQUIPO_SELVIO ? "Selvio" : "NV500";
}

// Rebuilds the whole toolbar rather than editing it. Disconnected, the first button connects
// directly and is followed by a drop-down of all four connection kinds; connected, it is a single
// disconnect button. The tools after that are the same in both states.
void MainFrame::BuildToolbar(int state)
{
    wxToolBar* toolbar = GetToolBar();
    while (toolbar->GetToolsCount() > 0)
        toolbar->DeleteToolByPos(0);

    if (state == STATE_DISCONNECTED) {
        AddTool(toolbar, ID_CONEXION_DIRECTA, "Conectar", conectar_xpm, L"Conectar (conexión directa)");
        wxMenu* menu = new wxMenu();
        menu->Append(ID_CONEXION_DIRECTA, L"Conexión Directa");
        menu->Append(ID_CONEXION_GSM, L"Conexión GSM");
        menu->Append(ID_CONEXION_TCPIP, L"Conexión TCP/IP");
        menu->Append(ID_CONEXION_GPRS, L"Conexión GPRS");
        toolbar->AddControl(new wxDropDownTool(toolbar, wxID_ANY, menu));
    } else {
        AddTool(toolbar, ID_DESCONECTAR, "Desconectar", desconectar_xpm, "Desconectar");
    }
    toolbar->AddSeparator();
    AddTool(toolbar, ID_CONFIGURAR_CANALES, "Configurar Canales", configurar_canales_xpm,
            "Configurar Canales");
    toolbar->AddSeparator();
    for (const Tool& tool : kCommandTools)
        AddTool(toolbar, tool.id, tool.label, tool.picture, tool.label);
    // Realize must follow the last change for the rebuilt toolbar to show.
    toolbar->Realize();
}

void MainFrame::SetConnectionState(int state)
{
    m_state = state;
    BuildToolbar(state);

    const bool connected = state == STATE_CONNECTED;
    wxToolBar* toolbar = GetToolBar();
    // Enables every tool whose id lies from ID_CONFIGURAR_CANALES through ID_BORRAR_DATOS. A tool
    // with an id outside that span is left as BuildToolbar made it.
    for (int id = ID_CONFIGURAR_CANALES; id <= ID_BORRAR_DATOS; ++id)
        toolbar->EnableTool(id, connected);
    // Same range rule for the menu: each item with an id from ID_DESCONECTAR through
    // ID_VOLCAR_MEMORIA follows the connected state.
    for (int id = ID_DESCONECTAR; id <= ID_VOLCAR_MEMORIA; ++id)
        m_menubar->Enable(id, connected);
    m_textComando->Enable(connected);
    m_buttonEnviar->Enable(connected);
    m_buttonLimpiar->Enable(connected);
    // A new connection starts with an empty terminal. Leaving it keeps the text, and the history
    // browse position restarts either way.
    if (connected)
        m_textRespuesta->Clear();
    m_historyIndex = 0;

    const bool disconnected = state == STATE_DISCONNECTED;
    // Connecting and choosing port, modem, TCP/IP or station kind are possible only while
    // disconnected.
    for (int id : {ID_CONEXION_DIRECTA, ID_CONEXION_GSM, ID_CONEXION_TCPIP, ID_CONEXION_GPRS,
                   ID_CONFIG_PUERTO, ID_CONFIG_MODEM, ID_CONFIG_TCPIP, ID_EQUIPO_NV500,
                   ID_EQUIPO_SELVIO})
        m_menubar->Enable(id, disconnected);
    UpdateEquipo();
}

// Skips the toolbar rebuild and the terminal clear when the state is unchanged.
void MainFrame::ChangeConnectionState(int state)
{
    if (state != m_state)
        SetConnectionState(state);
}

void MainFrame::UpdateEquipo()
{
    // Both the title and the port menu label carry the station kind. Exactly one of the two kind
    // items is checked for the two values that m_equipo is set to here.
    SetTitle(wxString(APP_NAME) + " (" + GetEquipoName() + ")");
    m_menubar->SetLabel(ID_CONFIG_PUERTO, "Configuracion de Puerto (" + GetEquipoName() + ")");
    m_menubar->Check(ID_EQUIPO_SELVIO, m_equipo == EQUIPO_SELVIO);
    m_menubar->Check(ID_EQUIPO_NV500, m_equipo == EQUIPO_ORVANE);
}

void MainFrame::StopConnection()
{
    // Done first, so answers still pending from the ending link do not unlock the terminal later.
    ForgetTerminalRequests();
    if (m_manager) {
        m_manager->Shutdown();
        // A zero wait only checks; when the link is not released yet, m_endTimer keeps checking.
        // The state shows disconnected at once either way.
        if (!m_manager->FinishDisconnect(std::chrono::milliseconds(0)))
            m_endTimer.Start(kEndPollMs);
    }
    ChangeConnectionState(STATE_DISCONNECTED);
}

// Serves two waits. A pending close waits for every dialog to go, and then closes through OnClose,
// which may restart this timer. Otherwise it waits for the link to be released, then stops, and
// ends a hidden, closing window.
void MainFrame::OnEndTimer()
{
    if (m_closeAsked) {
        if (DialogOpen())
            return;
        m_closeAsked = false;
        Close();
        return;
    }
    if (m_manager && !m_manager->FinishDisconnect(std::chrono::milliseconds(0)))
        return;
    m_endTimer.Stop();
    if (m_closing)
        Destroy();
}

// A dialog of the window is open, or still there after its modal run: one of the window's
// handlers is still running.
bool MainFrame::DialogOpen() const
{
    // Any other top-level window also counts, even one that has left its modal loop but is not
    // destroyed yet.
    if (ModalWindows::Get().Any())
        return true;
    for (const wxWindow* w : wxTopLevelWindows)
        if (w != this)
            return true;
    return false;
}

void MainFrame::CloseWhenFree()
{
    // Closing now would destroy the frame under a running dialog handler, so the close is retried
    // from OnEndTimer.
    if (DialogOpen()) {
        m_closeAsked = true;
        m_endTimer.Start(kEndPollMs);
        return;
    }
    Close();
}

void MainFrame::OnClose(wxCloseEvent& event)
{
    if (m_manager)
        m_manager->Shutdown();
    // A close that cannot be vetoed destroys the window even if the link is still ending.
    if (event.CanVeto() && m_manager && !m_manager->FinishDisconnect(std::chrono::milliseconds(0))) {
        // The window goes at once; the program ends once the link is released.
        event.Veto();
        Hide();
        m_closing = true;
        m_endTimer.Start(kEndPollMs);
        return;
    }
    // Stops any poll still scheduled, so OnEndTimer never runs on a destroyed frame.
    m_endTimer.Stop();
    Destroy();
}

void MainFrame::OnDesconectar(wxCommandEvent&)
{
    Log("Desconectar Equipo", false);
    StopConnection();
}

void MainFrame::OnBorrarDatos(wxCommandEvent&)
{
    // Short-circuit order: no manager means no question; a declined confirmation means no request;
    // only a refused Erase logs an error.
    if (m_manager && Confirmar(this, "Borrar Datos", L"¿Borrar todos los datos guardados en el equipo?") &&
        !m_manager->Erase(nullptr))
        Log("Error\n", true);
}

void MainFrame::OnResetPrograma(wxCommandEvent&)
{
    if (m_manager && Confirmar(this, "Reset de Programa", L"¿Reiniciar el programa del equipo?") &&
        !m_manager->Reset(nullptr))
        Log("Error\n", true);
}

void MainFrame::OnRecuperarInforme(wxCommandEvent&)
{
    OrvaneManager* orvane = OrvaneOnly(L"El informe de depuración");
    if (!orvane)
        return;
    wxFileDialog dialog(this, L"Guardar informe de depuración", wxString(), "debug.inf",
                        L"Informe de depuración (*.inf)|*.inf",
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dialog.ShowModal() != wxID_OK)
        return;
    // The dialog result is turned into a path by ChosenFile, and the stream is opened before
    // anything is asked of the station.
    FileOutStream* report = new FileOutStream(ChosenFile(dialog));
    Log("\nRecuperando informe del sistema", false);
    // The station resets its debug counters once it has sent the report: never into no file.
    if (!report->IsOk()) {
        report->Release();
        Log("Error\n", true);
        return;
    }
    // The worker writes the report; the log is the window's.
    report->OnFailure([this, report] {
        const wxString failure = FileWriteFailure(report->GetPath(), report->Error());
        CallAfter([this, failure] { Log(failure, true); });
    });
    // A refused request leaves the stream with us.
    if (!orvane->DebugReport(report, nullptr))
        report->Release();
}

void MainFrame::OnDataloggerNV500(wxCommandEvent&)
{
    m_equipo = EQUIPO_ORVANE;
    UpdateEquipo();
}

void MainFrame::OnDataloggerSelvio(wxCommandEvent&)
{
    m_equipo = EQUIPO_SELVIO;
    UpdateEquipo();
}

void MainFrame::OnConfiguracionAplicacion(wxCommandEvent&)
{
    DlgConfiguracion dialog(this, wxID_ANY);
    dialog.ShowModal();
}

void MainFrame::OnAcercaDe(wxCommandEvent&)
{
    DlgAbout dialog(this, wxString(APP_NAME) + " " + APP_VERSION);
    dialog.ShowModal();
}

void MainFrame::OnDataloggerError(wxDataloggerResponseEvent&)
{
    Log("Error\n", true);
}

void MainFrame::OnDataloggerDone(wxDataloggerResponseEvent&)
{
    Log("Ok\n", false);
}

// The bytes are dropped here: the logging port has recorded them for the traffic view.
int MainFrame::DrainPort()
{
    // At most 8 bytes per call, so the 4096-byte limit allows up to 512 reads per idle event
    // before control returns.
    char buf[8];
    int n;
    int total = 0;
    do {
        n = m_logPort->Read(buf, sizeof buf);
        total += n > 0 ? n : 0;
    } while (n > 0 && total < kDrainLimit);
    // The last Read result: 0 when the port is empty, positive when the limit stopped the loop,
    // and -1 on a read error, which OnDataloggerIdle treats as a lost link.
    return n;
}

void MainFrame::OnDataloggerIdle(wxDataloggerResponseEvent&)
{
    // The manager lets the drain run only between requests, whichever window made them; an
    // idle event queued before a request or a disconnect finds it busy or ended.
    int last = 0;
    // WhileIdle returns false when the manager is busy or ended; in that case the drain does not
    // run and nothing is checked.
    if (!m_logPort || !m_manager || !m_manager->WhileIdle([&] { last = DrainPort(); }))
        return;
    if (last == -1) {
        Log(L"Error en recepción de datos.", true);
        Log("Desconectando equipo...", false);
        StopConnection();
    }
}
