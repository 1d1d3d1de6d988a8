// The Selvio keys of a station model file.
#include "modelargs.h"
#include "selviostation.h"

using namespace modelargs;

// Keys shared by all stations are tried first, and taken says whether the line was one of them;
// only the rest fall through to the Selvio keys.
bool SelvioStation::ApplyModelLine(const ModelLine& line, std::string* error)
{
    bool taken = false;
    if (!ApplyStationModelLine(line, m_model, SelvioSeconds, &taken, error))
        return false;
    if (taken)
        return true;
    int64_t n = 0;
    if (line.key == "program_size")
        return Count(line, 1, 1, error) && Number(line, 0, 0, 1 << 24, &n, error) &&
               (m_model.programSize = static_cast<size_t>(n), true);
    return Fail(line, "unknown key \"" + line.key + "\"", error);
}
