#ifndef TARVELA_MAINFRAME_H
#define TARVELA_MAINFRAME_H

#include "callbacktimer.h"
#include "compositestreams.h"
#include "mainframegui.h"

#include <boost/shared_ptr.hpp>
#include <deque>

class ComInterface;
class DataloggerManager;
class FileOutStream;
class LogComPort;
class LogPort;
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
    wxLogPortView* m_logView;
    int m_state;
    CompositeOutStream m_terminalStream;
    FileOutStream* m_terminalFile;
    std::deque<wxString> m_history;
    int m_historyIndex;

    void OnDesconectar(wxCommandEvent& event) override;
    void OnBorrarDatos(wxCommandEvent& event) override;
    void OnResetPrograma(wxCommandEvent& event) override;
    void OnRecuperarInforme(wxCommandEvent& event) override;
    void OnDataloggerNV500(wxCommandEvent& event) override;
    void OnDataloggerSelvio(wxCommandEvent& event) override;

    void OnDataloggerError(wxDataloggerResponseEvent& event);
    void OnDataloggerDone(wxDataloggerResponseEvent& event);
    void OnDataloggerIdle(wxDataloggerResponseEvent& event);
    void OnClose(wxCloseEvent& event);

public:
    // Closes the window as its close box does, as soon as no dialog of it is open.
    void CloseWhenFree();

private:
    void LoadSettings();
    void SaveSettings();
    void OpenTerminal();
    // Ends the connection without waiting on the link: the worker is told to stop and is
    // joined by m_endTimer once it has released the link.
    void EndConnection();
    void OnEndTimer();
    bool DialogOpen() const;
    int DrainPort();

    CallbackTimer m_endTimer;
    // The window has been closed and goes once the worker has ended.
    bool m_closing;
    // A close asked for while a dialog was open.
    bool m_closeAsked;

    wxDECLARE_EVENT_TABLE();
};

#endif
