/*
 * Builds and opens a datalogger connection for the main frame. BuildConnection asks for and checks
 * a phone number for GSM and GPRS, tears down the previous connection, stacks the new link from
 * the family's stored settings, and creates the family's driver and manager over m_puerto.
 * OpenConnection then runs the connecting dialog and reports the outcome in the log and the
 * connection state. The menu handlers open one of the four connection types or one of the three
 * settings dialogs for the current family.
 */
#include "connection/dlgcomportsettings.h"
#include "connection/dlgcustommodemsettings.h"
#include "connection/dlginiciarconexion.h"
#include "connection/dlgsocketportsettings.h"
#include "connection/linksettings.h"
#include "drivers/dataloggerorvane.h"
#include "drivers/dataloggerselvio.h"
#include "dtlgmanager/dtlgmanager.h"
#include "logportview.h"
#include "mainframe.h"
#include "ports/comgprs.h"
#include "ports/comport.h"
#include "ports/logcomport.h"
#include "ports/logport.h"
#include "ports/modemcustom.h"
#include "ports/socketport.h"
#include "settings/configgroup.h"
#include "streams/cp1252.h"

#include <wx/msgdlg.h>
#include <wx/textdlg.h>

namespace {

// Read and write timeouts of the serial line: fixed, never taken from the settings.
const int kDirectTimeoutMs = 1500;
// Used for the serial line beneath the GSM and GPRS diallers; kDirectTimeoutMs is used for a plain
// serial connection.
const int kModemLineTimeoutMs = 2500;

// Digits and the dial modifiers: nothing that could end the dial command and start another.
bool IsDialNumber(const wxString& number)
{
    if (number.empty())
        return false;
    for (wxUniChar c : number) {
        // W, P and T are accepted in either case; anything else, such as a space, ';' or another
        // letter, rejects the number.
        if (!(c >= '0' && c <= '9') && !wxString("+*#,WPTwpt").Contains(wxString(c)))
            return false;
    }
    return true;
}

} // namespace

SerialSettings MainFrame::GetDefaultSerialSettings() const
{
    SerialSettings settings;
    settings.m_device = "COM1";
    // Clears the low seven flag bits before the family's choice is applied: Orvane gets 38400 baud
    // with RTS/CTS, and every other family gets 9600 baud.
    settings.m_flags &= ~0x7F;
    if (m_equipo == EQUIPO_ORVANE) {
        settings.m_baud = 38400;
        settings.m_flags |= SERIAL_FLOW_RTSCTS;
    } else {
        settings.m_baud = 9600;
    }
    return settings;
}

wxString MainFrame::GetGsmPhoneNumber()
{
    bool stored;
    wxString number;
    {
        // The configuration group is left when this scope ends, before any prompt is shown.
        ConfigGroup group("console_settings");
        stored = group->ReadBool("def_tlf", false);
        number = group->Read("tlf", wxString());
    }
    // The stored number is used only when def_tlf is set and the number is not empty. Otherwise
    // the user is asked, and a cancelled prompt returns an empty string.
    if (!stored || number.empty())
        number = wxGetTextFromUser(L"Introduce número de teléfono", L"Conexión GSM", wxString(),
                                   nullptr);
    return number;
}

boost::shared_ptr<LogComPort> MainFrame::NewModemLine(const SerialSettings& settings)
{
    return boost::shared_ptr<LogComPort>(new LogComPort(settings));
}

// The clock that every dialler and GPRS link built below receives.
Clock& MainFrame::LinkClock()
{
    return SystemClock();
}

void MainFrame::EndConnection()
{
    // The manager was built over the driver, so it is deleted before the driver is released.
    ForgetTerminalRequests();
    delete m_manager;
    m_manager = nullptr;
    m_driver.reset();
}

bool MainFrame::BuildConnection(int type)
{
    const bool modem = type == CONEXION_GSM || type == CONEXION_GPRS;
    std::string number;
    if (modem) {
        // Asked before anything is replaced: a cancelled prompt leaves everything as it was.
        const wxString given = GetGsmPhoneNumber();
        // An empty number means a cancelled prompt or nothing typed; nothing has been torn down
        // yet.
        if (given.empty())
            return false;
        // The trimmed text is checked and dialled, while the error message quotes the text as
        // given.
        const wxString typed = wxString(given).Trim(true).Trim(false);
        if (!IsDialNumber(typed)) {
            wxMessageBox(L"El número de teléfono \"" + given +
                             L"\" no es válido: solo puede llevar cifras y los signos + * # , W P T.",
                         L"Conexión GSM", wxOK | wxICON_ERROR, this);
            return false;
        }
        number = WxToCp1252(typed);
    }

    // The driver holds a raw pointer to m_puerto, so EndConnection must run before the ports are
    // released.
    EndConnection();
    m_puerto.reset();
    m_logPort.reset();
    m_logComPort.reset();

    const wxString family = GetEquipoName();
    boost::shared_ptr<ComInterface> link;
    if (modem) {
        SerialSettings serial = LoadComPortSettings(family, GetDefaultSerialSettings());
        serial.m_timeout = kModemLineTimeoutMs;
        const ModemDescription description = LoadModemSettings(family, ModemDescription());
        boost::shared_ptr<ComInterface> line;
        // For GSM the logging line is kept in m_logComPort so the log view can read its data; GPRS
        // dials over a plain ComPort.
        if (type == CONEXION_GSM) {
            m_logComPort = NewModemLine(serial);
            line = m_logComPort;
        } else {
            line.reset(new ComPort(serial));
        }
        // The dialler always dials, using the number checked above.
        boost::shared_ptr<CustomModem> dialler(new CustomModem(line, description, LinkClock()));
        dialler->m_phoneNumber = number;
        dialler->m_dial = true;
        if (type == CONEXION_GSM) {
            m_puerto = dialler;
        } else {
            const SocketSettings socket = LoadSocketPortSettings(family, DefaultSocketSettings());
            boost::shared_ptr<ComGprs> gprs(
                new ComGprs(dialler, boost::shared_ptr<ComInterface>(new SocketPort(socket)), LinkClock()));
            gprs->SetEnabled(true);
            link = gprs;
        }
    } else if (type == CONEXION_TCPIP) {
        link.reset(new SocketPort(LoadSocketPortSettings(family, DefaultSocketSettings())));
    } else {
        SerialSettings serial = LoadComPortSettings(family, GetDefaultSerialSettings());
        serial.m_timeout = kDirectTimeoutMs;
        link.reset(new ComPort(serial));
    }
    // Every type but GSM goes through a LogPort, which becomes m_puerto; for GSM, m_puerto is the
    // dialler itself.
    if (link) {
        m_logPort.reset(new LogPort);
        m_logPort->SetPort(link);
        m_puerto = m_logPort;
    }
    // At this point exactly one of m_logComPort and m_logPort is set, so the log view follows the
    // one that exists.
    m_logView->m_logData = m_logComPort ? m_logComPort->GetData() : m_logPort->GetData();
    wxASSERT_MSG(m_puerto, "m_puerto");

    // Selvio gets the base DataloggerManager; every other family gets the Orvane driver and
    // OrvaneManager.
    if (m_equipo == EQUIPO_SELVIO) {
        m_driver.reset(new DataloggerSelvio(m_puerto.get()));
        m_manager = new DataloggerManager(this, m_driver.get());
    } else {
        m_driver.reset(new DataloggerOrvane(m_puerto.get()));
        m_manager = new OrvaneManager(this, m_driver.get());
    }
    return true;
}

bool MainFrame::OpenConnection(int type)
{
    if (!BuildConnection(type))
        return false;
    int result;
    {
        // The dialog lives only in this scope, so it is gone before its result is handled.
        DlgIniciarConexion dialog(this, wxID_ANY, m_manager, wxDefaultPosition, wxDefaultSize);
        result = dialog.ShowModal();
    }
    // On RESULT_ERROR the link's own failure text is logged when it has one, while
    // RESULT_CANCELLED logs only the generic error. In both cases the built connection is left in
    // place.
    if (result != DataloggerHandlerDialog::RESULT_OK) {
        // The link says why it did not open; its progress lines on standard output say more.
        const std::string why = m_puerto->OpenFailure();
        if (result == DataloggerHandlerDialog::RESULT_ERROR && !why.empty())
            Log(Cp1252ToWx(why), true);
        Log("Conexion Error.", true);
        ChangeConnectionState(STATE_DISCONNECTED);
        return false;
    }
    Log("Conexion OK.", false);
    ChangeConnectionState(STATE_CONNECTED);
    // The terminal prompt is shown at once only when the selected notebook page is titled
    // "Terminal".
    if (m_notebook->GetPageText(m_notebook->GetSelection()) == "Terminal")
        ShowTerminalPrompt();
    return true;
}

void MainFrame::OnConexionDirecta(wxCommandEvent&)
{
    OpenConnection(CONEXION_DIRECTA);
}

void MainFrame::OnConexionGsm(wxCommandEvent&)
{
    OpenConnection(CONEXION_GSM);
}

void MainFrame::OnConexionTcpIp(wxCommandEvent&)
{
    OpenConnection(CONEXION_TCPIP);
}

void MainFrame::OnConexionGprs(wxCommandEvent&)
{
    OpenConnection(CONEXION_GPRS);
}

void MainFrame::OnConfiguracionPuerto(wxCommandEvent&)
{
    // The serial dialog falls back on this family's serial defaults for any setting that is not
    // stored.
    DlgComPortSettings dialog(this, wxID_ANY, L"Configuración " + GetEquipoName(), PORTDLG_LOAD,
                              GetEquipoName(), GetDefaultSerialSettings());
    dialog.ShowModal();
}

void MainFrame::OnConfiguracionModem(wxCommandEvent&)
{
    DlgCustomModemSettings dialog(this, wxID_ANY, L"Configuración " + GetEquipoName(), PORTDLG_LOAD,
                                  GetEquipoName());
    dialog.ShowModal();
}

void MainFrame::OnConfiguracionTcpIp(wxCommandEvent&)
{
    DlgSocketPortSettings dialog(this, wxID_ANY, L"Configuración " + GetEquipoName(), PORTDLG_LOAD,
                                 GetEquipoName());
    dialog.ShowModal();
}
