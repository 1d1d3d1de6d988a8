#ifndef TARVELA_MAINFRAME_H
#define TARVELA_MAINFRAME_H

#include "drivers/dataloggerinterface.h"
#include "mainframegui.h"
#include "placement.h"
#include "ports/cominterface.h"
#include "streams/compositestreams.h"
#include "streams/streams.h"
#include "widgets/callbacktimer.h"

#include <boost/shared_ptr.hpp>
#include <wx/datetime.h>
#include <deque>

class Clock;
class DataloggerManager;
class FileOutStream;
class LogComPort;
class LogPort;
class OrvaneManager;
class wxDataloggerResponseEvent;
class wxLogPortView;

enum
{
    EQUIPO_SELVIO = 0,
    EQUIPO_ORVANE = 1,
};

enum
{
    STATE_DISCONNECTED = 1,
    STATE_CONNECTED = 2,
};

enum
{
    FILE_RETRIEVE = 0,
    FILE_SAVEP = 1,
    FILE_LOADP = 2,
    FILE_DUMP = 3,
};

enum
{
    CONEXION_DIRECTA = 0,
    CONEXION_GSM = 1,
    CONEXION_TCPIP = 2,
    CONEXION_GPRS = 3,
};

// The program's only top-level window. Holds the one connection there is at a time and enables
// its commands by the connection state.
class MainFrame : public MainFrameGui
{
public:
    MainFrame(wxWindow* parent, wxWindowID id);
    ~MainFrame() override;

    void Log(const wxString& text, bool error);
    wxString GetDefaultFile(int which);
    bool CheckConnection();
    wxString GetEquipoName() const;

    // Builds a new connection of the given kind, runs the connecting dialog and shows the outcome
    // in the log and the state; true when connected.
    bool OpenConnection(int type);
    // Replaces the connection by a new one, not yet opened. False, with nothing replaced, when a
    // modem link has no number to dial.
    bool BuildConnection(int type);
    SerialSettings GetDefaultSerialSettings() const;
    // The stored number when the options give one, else the one the user types ("" when the
    // prompt is cancelled).
    wxString GetGsmPhoneNumber();

    // The PC's clock as the clock dialog shows and sends it. Window tests stand in a clock of
    // their own, to set a station's clock next to a change of summer time.
    virtual wxDateTime PcNow();

    void SetConnectionState(int state);
    void ChangeConnectionState(int state);
    void BuildToolbar(int state);
    void UpdateEquipo();

    DataloggerManager* m_manager;
    int m_equipo;

protected:
    boost::shared_ptr<ComInterface> m_puerto;
    boost::shared_ptr<LogPort> m_logPort;
    boost::shared_ptr<LogComPort> m_logComPort;
    // The driver of the connection: released after its manager and before its port.
    ReleasePtr<DataloggerInterface> m_driver;
    wxLogPortView* m_logView;
    int m_state;
    CompositeOutStream m_terminalStream;
    FileOutStream* m_terminalFile;
    bool m_terminalFailureSaid;
    std::deque<wxString> m_history;
    int m_historyIndex;

    // The serial line under a GSM modem, and the clock the modem and GPRS links wait by. Window
    // tests stand in a line that reports their simulated modem's carrier (a pseudo-terminal has
    // no modem lines) and a faster clock.
    virtual boost::shared_ptr<LogComPort> NewModemLine(const SerialSettings& settings);
    virtual Clock& LinkClock();

    void OnConexionDirecta(wxCommandEvent& event) override;
    void OnConexionGsm(wxCommandEvent& event) override;
    void OnConexionTcpIp(wxCommandEvent& event) override;
    void OnConexionGprs(wxCommandEvent& event) override;
    void OnDesconectar(wxCommandEvent& event) override;
    void OnVerSensores(wxCommandEvent& event) override;
    void OnFechaYHora(wxCommandEvent& event) override;
    void OnCambiarCursor(wxCommandEvent& event) override;
    void OnBorrarDatos(wxCommandEvent& event) override;
    void OnResetPrograma(wxCommandEvent& event) override;
    void OnRecuperarInforme(wxCommandEvent& event) override;
    void OnRecuperarDatos(wxCommandEvent& event) override;
    void OnVolcarMemoria(wxCommandEvent& event) override;
    void OnEnviarPrograma(wxCommandEvent& event) override;
    void OnRecuperarPrograma(wxCommandEvent& event) override;
    void OnConfigurarCanales(wxCommandEvent& event) override;
    void OnKeyDown(wxKeyEvent& event) override;
    void OnConfiguracionPuerto(wxCommandEvent& event) override;
    void OnConfiguracionModem(wxCommandEvent& event) override;
    void OnConfiguracionTcpIp(wxCommandEvent& event) override;
    void OnDataloggerNV500(wxCommandEvent& event) override;
    void OnDataloggerSelvio(wxCommandEvent& event) override;
    void OnConfiguracionAplicacion(wxCommandEvent& event) override;
    void OnAcercaDe(wxCommandEvent& event) override;

    // Terminal page.
    void OnNotebookPageChanged(wxBookCtrlEvent& event) override;
    void OnComandoKeyDown(wxKeyEvent& event) override;
    void OnEnviar(wxCommandEvent& event) override;
    void OnCancelar(wxCommandEvent& event) override;
    void OnLimpiar(wxCommandEvent& event) override;
    void OnCommandExecuted(wxDataloggerResponseEvent& event);

    // Asks the station for its prompt in the terminal, when connected; locks nothing.
    void ShowTerminalPrompt();

    void OnDataloggerError(wxDataloggerResponseEvent& event);
    void OnDataloggerDone(wxDataloggerResponseEvent& event);
    void OnDataloggerIdle(wxDataloggerResponseEvent& event);
    void OnClose(wxCloseEvent& event);

public:
    // Closes the window as its close box does, as soon as no dialog of it is open.
    void CloseWhenFree();

private:
    // The connection's manager when it speaks to an Orvane station; else none, and the log says
    // that operation (its name, as the sentence's subject) is for NV500 stations alone.
    OrvaneManager* OrvaneOnly(const wxString& operation);
    void LoadSettings();
    void SaveSettings();
    void OpenTerminal();
    // How terminal.txt failed, the first time it is asked after a failure; else empty.
    wxString TerminalFailure();
    // Sends command from the terminal. A locking request holds the terminal's controls until
    // its own answer arrives (or at once gives them back when it is refused).
    void TerminalRequest(const wxString& command, bool locking);
    void LockTerminal(bool busy);
    void TerminalDone();
    // The link of the requests not yet answered is going: their answers change nothing, and the
    // window is given back now.
    void ForgetTerminalRequests();
    void ShowHistoryEntry(int index);
    // Deletes the manager (which ends its worker), then releases its driver; the ports stay.
    void EndConnection();
    // Runs the data-retrieval dialog for the records (new or all) or the memory dump, and logs
    // what came of it.
    void RunRetrieval(bool newOnly, bool dump);
    // A fixed file of a retrieval, as the options give it: none, or one that can be written, is
    // ready, and the log names it; one that cannot be written is said in red, before anything
    // reaches the station.
    bool FixedFileReady(const wxString& path);
    // The sensor network of the station, when it is an Orvane one.
    void RunConfigCanales();
    // Hangs up without waiting on the link: the worker is told to stop and is joined by
    // m_endTimer once it has released the link.
    void StopConnection();
    void OnEndTimer();
    bool DialogOpen() const;
    int DrainPort();

    CallbackTimer m_endTimer;
    WindowPlacement m_placement;
    // The window has been closed and goes once the worker has ended.
    bool m_closing;
    // A close asked for while a dialog was open.
    bool m_closeAsked;
    // The terminal requests not yet answered, oldest first: true for those that locked the
    // controls. The worker answers them in order.
    std::deque<bool> m_terminalRequests;
    // Takes the answers to the terminal's requests, errors included, apart from those of the
    // window's other commands: each one ends a terminal request.
    wxEvtHandler m_terminalAnswers;

    wxDECLARE_EVENT_TABLE();
};

#endif
