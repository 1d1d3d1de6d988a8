#ifndef SIM_MODELARGS_H
#define SIM_MODELARGS_H

#include "calendar.h"
#include "modelfile.h"
#include "stationcommon.h"

#include <cstdint>
#include <optional>
#include <string>

// Readers of the arguments of a model-file line; on failure *error names the line.
namespace modelargs {

bool Fail(const ModelLine& line, const std::string& message, std::string* error);
bool Count(const ModelLine& line, size_t low, size_t high, std::string* error);
bool Number(const ModelLine& line, size_t i, int64_t low, int64_t high, int64_t* value, std::string* error);
// A number, or "---" for none.
bool Value(const ModelLine& line, size_t i, std::optional<float>* value, std::string* error);
// Arguments i and i + 1: a date DD/MM/YYYY and a time HH:MM:SS.
bool When(const ModelLine& line, size_t i, CivilTime* t, std::string* error);
bool OnOff(const ModelLine& line, bool* on, std::string* error);
// The contents of the file argument i names (relative to the model file's folder).
bool FileArg(const ModelLine& line, size_t i, std::string* bytes, std::string* error);

// The keys that the models of both families take alike; *taken false for any other key. A
// record's time is counted by `seconds` from the family's epoch.
template <class Model>
bool ApplyStationModelLine(const ModelLine& line, Model& m, int64_t (*seconds)(const CivilTime&), bool* taken,
                           std::string* error)
{
    *taken = true;
    const std::string& k = line.key;
    int64_t n = 0, interval = 0;
    CivilTime t;
    if (k == "header")
        return Count(line, 1, 1, error) && (m.header = line.args[0], true);
    if (k == "clock") {
        if (!Count(line, 2, 2, error) || !When(line, 0, &t, error))
            return false;
        m.clock.Set(t, 0);
        return true;
    }
    if (k == "year_digits") {
        if (!Count(line, 1, 1, error) || !Number(line, 0, 2, 4, &n, error))
            return false;
        if (n == 3)
            return Fail(line, "\"year_digits\" takes 2 or 4", error);
        m.yearDigits = static_cast<int>(n);
        return true;
    }
    if (k == "program_status")
        return Count(line, 1, 1, error) && Number(line, 0, 0, 9, &n, error) &&
               (m.programStatus = static_cast<int>(n), true);
    if (k == "input") {
        StationInput in;
        if (!Count(line, 3, 3, error) || !Value(line, 2, &in.value, error))
            return false;
        in.name = line.args[0];
        in.unit = line.args[1];
        m.inputs.push_back(in);
        return true;
    }
    if (k == "record") {
        typename decltype(m.records)::value_type r;
        if (!Count(line, 2, 1000, error) || !When(line, 0, &t, error))
            return false;
        r.time = seconds(t);
        r.values.resize(line.args.size() - 2);
        for (size_t i = 2; i < line.args.size(); ++i)
            if (!Value(line, i, &r.values[i - 2], error))
                return false;
        m.records.push_back(r);
        return true;
    }
    if (k == "records") {
        if (!Count(line, 4, 4, error) || !Number(line, 0, 0, 10000000, &n, error) ||
            !Number(line, 1, 1, 86400 * 366, &interval, error) || !When(line, 2, &t, error))
            return false;
        AddGeneratedRecords(&m, static_cast<size_t>(n), interval, t);
        return true;
    }
    if (k == "cursor")
        return Count(line, 1, 1, error) && Number(line, 0, 0, static_cast<int64_t>(m.records.size()), &n, error) &&
               (m.cursor = static_cast<unsigned>(n), true);
    if (k == "program_file")
        return Count(line, 1, 1, error) && FileArg(line, 0, &m.program, error);
    if (k == "echo")
        return Count(line, 1, 1, error) && OnOff(line, &m.echo, error);
    *taken = false;
    return true;
}

} // namespace modelargs

#endif
