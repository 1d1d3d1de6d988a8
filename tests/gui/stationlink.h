#ifndef TESTS_GUI_STATIONLINK_H
#define TESTS_GUI_STATIONLINK_H

#include "simstation.h"
#include "stationserver.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

class MainFrame;

// The sample station of a family (EQUIPO_SELVIO or EQUIPO_ORVANE), not served; null, with a test
// failure, when its model cannot be loaded.
std::unique_ptr<SimStation> SampleStation(int family);

// A simulated station of one family, served in this process over loopback TCP or over a
// pseudo-terminal, and the real main window connected to it as a technician does it: the link
// settings stored under the family's group, the family picked in "&Seleccion de Equipo" and
// "Conexion TCP/IP" (or "&Conexion Directa" for the pseudo-terminal) chosen in "&Conexion".
//
//     StationLink link(EQUIPO_ORVANE);
//     ASSERT_TRUE(link.Connect(*frame));
//     ... drive the window; link.Heard().Commands() holds what the station received ...
//     EXPECT_TRUE(link.Disconnect(*frame));
//
// The station is the family's sample model (tests/sim/models). It is served from a thread of
// its own: reach it only through Server().With or the helpers below. Destroy the link after the
// frame, or disconnect first.
class StationLink
{
public:
    enum Over { TCP, PTY };

    // family: EQUIPO_SELVIO or EQUIPO_ORVANE. Starts serving at once; a failure fails the test.
    explicit StationLink(int family, Over over = TCP);
    ~StationLink();
    StationLink(const StationLink&) = delete;
    StationLink& operator=(const StationLink&) = delete;

    StationServer& Server() { return *m_server; }
    // The station itself: only under Server().With while it is served.
    SimStation& Station() { return *m_station; }
    int Family() const { return m_family; }
    Over Link() const { return m_over; }

    // Stores the link settings, picks the family and runs the connection command through the
    // menu (the connecting dialog really runs); true when the window is connected.
    bool Connect(MainFrame& frame);
    // "&Desconectar" from the menu; true when the window is disconnected.
    bool Disconnect(MainFrame& frame);
    // Waits until the worker of the last connection has released its link.
    static bool LinkReleased(MainFrame& frame);

    // A copy of what the station has received so far.
    Transcript Heard();
    // Waits until the last command the station has received is command: what the program sent
    // crosses the link behind the window's back. Fails with the last one heard.
    ::testing::AssertionResult HeardLast(const std::string& command);

    // Sends a menu command as a click does: false, and nothing sent, when the item is disabled.
    static bool MenuCommand(MainFrame& frame, int id);

private:
    const int m_family;
    const Over m_over;
    std::unique_ptr<SimStation> m_station;
    std::unique_ptr<StationServer> m_server;
};

#endif
