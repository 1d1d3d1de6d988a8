#ifndef SIM_STATIONPROTOCOL_H
#define SIM_STATIONPROTOCOL_H

#include "stationfaults.h"

#include <string>

class SimStation;
struct ModelLine;

// One datalogger family's side of the wire: what the station answers to each line. The engine
// (SimStation) does line assembly, timing, faults and the transcript.
class StationProtocol
{
public:
    virtual ~StationProtocol() {}
    // A complete line, without its CR (empty for a bare CR).
    virtual void OnLine(SimStation& station, const std::string& line) = 0;
    // The block of bytes asked for with SimStation::ExpectRaw, once all of it has arrived.
    virtual void OnRawBytes(SimStation& station, const std::string& bytes) = 0;
    // An ESC outside a line.
    virtual void OnEscape(SimStation& station, EscapeMode mode) = 0;
    // Whether the station echoes what it receives.
    virtual bool Echo() const = 0;
    // An answer text followed by whatever the station sends after it (its prompt).
    virtual std::string Frame(const std::string& text) const = 0;
    // One line of a model file that the engine did not take; false with a message when the line
    // is not understood.
    virtual bool ApplyModelLine(const ModelLine& line, std::string* error) = 0;
};

#endif
