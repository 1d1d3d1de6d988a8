#ifndef SIM_STATIONCOMMON_H
#define SIM_STATIONCOMMON_H

#include "calendar.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What the station plug-ins of both families answer alike.

struct StationInput
{
    std::string name;
    std::string unit;
    std::optional<float> value; // none: the station has no value for it
};

// A float as a station prints it ('.' whatever the locale).
std::string FormatValue(float v);
// A 1-based index below or at count, as a 0-based one.
bool ParseIndex(const std::string& text, size_t count, size_t* index);
bool ParseOnOff(const std::string& text, bool* on);
// The bytes followed by their CRC-16, high byte first.
std::string WithCrc(const std::string& bytes);

// INPUTVAL, INPUTNAME and INPUTUNIT: one input (args its number) or, without args, all of them
// on lines of their own. A missing value reads "---" alone and listNoValue in a list.
bool InputAnswer(const std::vector<StationInput>& inputs, const std::string& word, const std::string& args,
                 const char* listNoValue, std::string* answer);
// The values of generated record k: each input's value varied a little, none where it has none.
std::vector<std::optional<float>> GeneratedValues(const std::vector<StationInput>& inputs, size_t k);

// DATE and TIME: without args the clock's reading (the year with yearDigits 2 or 4 digits),
// with args the clock is set ("D/M/YYYY", "H:M:S"). False when args cannot be taken.
bool ClockCommand(StationClock& clock, int yearDigits, SimTime now, const std::string& word, const std::string& args,
                  std::string* answer);

#endif
