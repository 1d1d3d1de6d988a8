#ifndef TESTS_SELVIORIG_H
#define TESTS_SELVIORIG_H

#include "drivers/dataloggerselvio.h"
#include "selviostation.h"
#include "simport.h"
#include "simstation.h"

#include <memory>
#include <string>
#include <vector>

// The Selvio driver over an in-process port to a simulated Selvio station, on virtual time.
struct SelvioRig
{
    SelvioRig() : station(std::make_unique<SelvioStation>()), port(station), driver(new DataloggerSelvio(&port, port.GetClock())) {}
    ~SelvioRig() { driver->Release(); }

    SelvioModel& Model() { return static_cast<SelvioStation&>(station.Protocol()).Model(); }
    StationFaults& Faults() { return station.Faults(); }
    // The command lines the station has received (bare CRs left out).
    std::vector<std::string> Commands() const { return station.GetTranscript().Commands(); }
    // The command lines received since the count `from`.
    std::vector<std::string> CommandsSince(size_t from) const
    {
        std::vector<std::string> all = Commands();
        return std::vector<std::string>(all.begin() + std::min(from, all.size()), all.end());
    }

    SimStation station;
    SimPort port;
    DataloggerSelvio* driver;
};

#endif
