#ifndef SIM_STATIONCOMMON_H
#define SIM_STATIONCOMMON_H

#include "calendar.h"
#include "modelfile.h"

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
// Whether the bytes end with a CRC-16 of what comes before it that checks.
bool CrcChecks(const std::string& bytes);
// A value's bits as records carry them; a quiet NaN marks a missing one.
uint32_t ValueBits(const std::optional<float>& v);

// INPUTVAL, INPUTNAME and INPUTUNIT: one input (args its number) or, without args, all of them
// on lines of their own. A missing value reads "---" alone and listNoValue in a list.
bool InputAnswer(const std::vector<StationInput>& inputs, const std::string& word, const std::string& args,
                 const char* listNoValue, std::string* answer);
// The values of generated record k: each input's value varied a little, none where it has none.
std::vector<std::optional<float>> GeneratedValues(const std::vector<StationInput>& inputs, size_t k);
// `count` records `interval` seconds apart from `first` (in the records' own count of seconds).
template <class Record>
void AppendGeneratedRecords(std::vector<Record>* records, const std::vector<StationInput>& inputs, size_t count,
                            int64_t interval, int64_t first)
{
    for (size_t k = 0; k < count; ++k) {
        Record r;
        r.time = first + static_cast<int64_t>(k) * interval;
        r.values = GeneratedValues(inputs, k);
        records->push_back(r);
    }
}

// The answer to a command a station does not take.
extern const char kStationRefused[];

// A command line as its word and the rest after the first blank.
void SplitCommand(const std::string& line, std::string* word, std::string* args);

// ECHO and VERBOSE, ON or OFF. False for any other word.
template <class Model> bool SwitchCommand(Model& m, const std::string& word, const std::string& args, std::string* answer)
{
    bool on = false;
    if (word != "ECHO" && word != "VERBOSE")
        return false;
    if (!ParseOnOff(args, &on))
        *answer = kStationRefused;
    else
        (word == "ECHO" ? m.echo : m.verbose) = on;
    return true;
}

// What both families answer alike: the inputs (a missing value in a list as listNoValue), the
// clock, RESET, ERASE, PROGSTAT and the new-data cursor under cursorWord. *answer keeps what it
// holds for a command that answers nothing of its own. False for any other word.
template <class Model>
bool SharedCommand(Model& m, SimTime now, const std::string& word, const std::string& args, const char* listNoValue,
                   const char* cursorWord, std::string* answer)
{
    int64_t n = 0;
    if (word == "INPUTVAL" || word == "INPUTNAME" || word == "INPUTUNIT") {
        if (!InputAnswer(m.inputs, word, args, listNoValue, answer))
            *answer = kStationRefused;
    } else if (word == "NINPUTS" && args.empty()) {
        *answer = std::to_string(m.inputs.size());
    } else if (word == "DATE" || word == "TIME") {
        if (!ClockCommand(m.clock, m.yearDigits, now, word, args, answer))
            *answer = kStationRefused;
    } else if (word == "RESET" && args.empty()) {
    } else if (word == "ERASE" && args.empty()) {
        m.records.clear();
        m.cursor = 0;
    } else if (word == "PROGSTAT" && args.empty()) {
        *answer = std::to_string(m.programStatus);
    } else if (word == cursorWord) {
        if (args.empty())
            *answer = std::to_string(m.cursor);
        else if (ParseWholeNumber(args, &n) && n >= 0 && n <= static_cast<int64_t>(m.records.size()))
            m.cursor = static_cast<unsigned>(n);
        else
            *answer = kStationRefused;
    } else {
        return false;
    }
    return true;
}

// DATE and TIME: without args the clock's reading (the year with yearDigits 2 or 4 digits),
// with args the clock is set ("D/M/YYYY", "H:M:S"). False when args cannot be taken.
bool ClockCommand(StationClock& clock, int yearDigits, SimTime now, const std::string& word, const std::string& args,
                  std::string* answer);

#endif
