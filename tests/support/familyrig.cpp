/*
 * Builds the rig of one family and routes each accessor to it; the constructor stocks the station
 * with the shared session data, then adds that family's extras.
 */
#include "familyrig.h"

#include "linksession.h"

FamilyRig::FamilyRig(bool orvane)
{
    if (orvane) {
        m_orvane = std::make_unique<OrvaneRig>();
        OrvaneModel& m = m_orvane->Model();
        // Drops the rig's own records so that the stored records are the session's alone.
        m.records.clear();
        StockSessionStation(m);
        return;
    }
    m_selvio = std::make_unique<SelvioRig>();
    SelvioModel& m = m_selvio->Model();
    StockSessionStation(m);
    m.clock.Set(CivilTime{2024, 3, 5, 9, 5, 0}, 0);
    m.program = std::string(64, '\x5A');
    m.programSize = 64;
}

DataloggerInterface& FamilyRig::Driver()
{
    if (IsOrvane())
        return *m_orvane->driver;
    return *m_selvio->driver;
}

std::vector<std::string> FamilyRig::Commands() const
{
    return (IsOrvane() ? m_orvane->station : m_selvio->station).GetTranscript().Commands();
}

std::string FamilyRig::Image() const
{
    return IsOrvane() ? MakeOrvaneProgram(std::string(40, 'Q')) : std::string(64, '\x11');
}
