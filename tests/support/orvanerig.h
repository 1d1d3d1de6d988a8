#ifndef TESTS_ORVANERIG_H
#define TESTS_ORVANERIG_H

#include "drivers/dataloggerorvane.h"
#include "orvanestation.h"
#include "simport.h"
#include "simstation.h"
#include "streams/streams.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// An Orvane driver on a virtual-time port to a simulated Orvane station that holds a little of
// everything: inputs, records, a program, two nodes with channels, descriptors.
class OrvaneRig
{
public:
    OrvaneRig();
    ~OrvaneRig() { DataloggerOrvane::ResetTerminalPrompt(); }

    OrvaneModel& Model() { return static_cast<OrvaneStation&>(station.Protocol()).Model(); }
    StationFaults& Faults() { return station.Faults(); }
    // Connects; the lines the station received from here on are what Lines() returns.
    bool Connect();
    // Starts a new stretch of the transcript.
    void Mark() { m_mark = station.GetTranscript().lines.size(); }
    // The lines that were not empty since the mark.
    std::vector<std::string> Lines() const;

    SimStation station;
    SimPort port;
    ReleasePtr<DataloggerOrvane> driver;

private:
    size_t m_mark = 0;
};

// One command in a table of cases: the station's answers that faults replace or mute, the
// command, the lines the driver sends for it after connecting, its result and what it made of
// the answer.
struct CommandCase
{
    const char* name;
    std::map<std::string, std::optional<std::string>> replies;
    std::function<bool(DataloggerOrvane&, std::string*)> run;
    std::vector<std::string> sent;
    bool ok;
    std::string got;
};

// Runs the case on a fresh rig; `modeSwitch` is the line the driver sends first to reach the
// command's mode, if any.
void RunCommandCase(const CommandCase& c, const char* modeSwitch = nullptr);

#endif
