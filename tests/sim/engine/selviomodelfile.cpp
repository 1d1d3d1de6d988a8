// The Selvio keys of a station model file.
#include "modelargs.h"
#include "selviostation.h"

using namespace modelargs;

bool SelvioStation::ApplyModelLine(const ModelLine& line, std::string* error)
{
    const std::string& k = line.key;
    SelvioModel& m = m_model;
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
        SelvioInput in;
        if (!Count(line, 3, 3, error) || !Value(line, 2, &in.value, error))
            return false;
        in.name = line.args[0];
        in.unit = line.args[1];
        m.inputs.push_back(in);
        return true;
    }
    if (k == "record") {
        SelvioRecord r;
        if (!Count(line, 2, 1000, error) || !When(line, 0, &t, error))
            return false;
        r.time = SelvioSeconds(t);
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
    if (k == "program_size")
        return Count(line, 1, 1, error) && Number(line, 0, 0, 1 << 24, &n, error) &&
               (m.programSize = static_cast<size_t>(n), true);
    if (k == "program_file") {
        return Count(line, 1, 1, error) && FileArg(line, 0, &m.program, error);
    }
    if (k == "echo")
        return Count(line, 1, 1, error) && OnOff(line, &m.echo, error);
    return Fail(line, "unknown key \"" + k + "\"", error);
}
