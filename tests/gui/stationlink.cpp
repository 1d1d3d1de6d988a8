/*
 * Loads a sample station model, serves it from a StationServer over TCP or a pseudo-terminal, and
 * connects a MainFrame to it through the frame's own menu commands. Connect does nothing unless
 * the constructor managed to load and serve the station. It saves the link settings under the
 * family's group before running the connection command. Disconnect and LinkReleased poll until the
 * worker frees the link, and Heard and HeardLast read the station's transcript through the
 * server's With.
 */
#include "stationlink.h"

#include "connection/linksettings.h"
#include "dtlgmanager/dtlgmanager.h"
#include "guitest.h"
#include "ids.h"
#include "mainframe.h"
#include "menucommand.h"
#include "modelfile.h"

#include <chrono>
#include <gtest/gtest.h>
#include <wx/menu.h>

std::unique_ptr<SimStation> SampleStation(int family)
{
    // Any family other than EQUIPO_SELVIO loads the orvane model.
    const std::string model = std::string(TARVELA_SIM_MODELS) +
                              (family == EQUIPO_SELVIO ? "/selvio.txt" : "/orvane.txt");
    std::string error;
    std::unique_ptr<SimStation> station = LoadStation(model, &error);
    if (!station)
        ADD_FAILURE() << model << ": " << error;
    return station;
}

StationLink::StationLink(int family, Over over) : m_family(family), m_over(over)
{
    m_station = SampleStation(family);
    // Without a station no server is made, so Connect later returns false.
    if (!m_station)
        return;
    m_server.reset(new StationServer(*m_station));
    std::string error;
    // Port 0 is passed; Connect later stores whatever Port() reports.
    const bool serving = over == TCP ? m_server->ServeTcp(0, &error) : m_server->ServePty(&error);
    EXPECT_TRUE(serving) << error;
}

StationLink::~StationLink()
{
    if (m_server)
        m_server->Stop();
}

bool StationLink::MenuCommand(MainFrame& frame, int id)
{
    return ::MenuCommand(frame, id);
}

bool StationLink::Connect(MainFrame& frame)
{
    if (!m_server)
        return false;
    // The family is picked first because GetEquipoName then gives the group the settings are saved
    // under.
    if (!MenuCommand(frame, m_family == EQUIPO_SELVIO ? ID_EQUIPO_SELVIO : ID_EQUIPO_NV500))
        return false;
    const wxString group = frame.GetEquipoName();
    int command;
    if (m_over == TCP) {
        SocketSettings socket;
        socket.m_host = "127.0.0.1";
        socket.m_port = m_server->Port();
        SaveSocketPortSettings(socket, group);
        command = ID_CONEXION_TCPIP;
    } else {
        SerialSettings serial = frame.GetDefaultSerialSettings();
        serial.m_device = m_server->SlaveName();
        SaveComPortSettings(serial, group);
        command = ID_CONEXION_DIRECTA;
    }
    // The connecting dialog runs inside the command and ends by itself.
    return MenuCommand(frame, command) && frame.CheckConnection();
}

bool StationLink::Disconnect(MainFrame& frame)
{
    return MenuCommand(frame, ID_DESCONECTAR) && !frame.CheckConnection() && LinkReleased(frame);
}

bool StationLink::LinkReleased(MainFrame& frame)
{
    // The window is back at once; the worker releases the link behind it.
    return WaitFor([&] {
        // A zero timeout keeps each check from blocking, and WaitFor repeats it; a frame without a
        // manager counts as released.
        return !frame.m_manager || frame.m_manager->FinishDisconnect(std::chrono::milliseconds(0));
    });
}

Transcript StationLink::Heard()
{
    return m_server->With([](SimStation& s) { return s.GetTranscript(); });
}

::testing::AssertionResult StationLink::HeardLast(const std::string& command)
{
    std::vector<std::string> heard;
    // The transcript is read again on each poll, so a failure names the last command actually
    // heard.
    if (WaitFor([&] {
            heard = Heard().Commands();
            return !heard.empty() && heard.back() == command;
        }))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the station heard last \"" << (heard.empty() ? "" : heard.back())
                                         << "\", not \"" << command << "\"";
}
