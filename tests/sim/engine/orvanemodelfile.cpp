// The Orvane keys of a station model file.
#include "modelargs.h"
#include "orvanestation.h"

using namespace modelargs;

namespace {

// Form: node ADDRESS ID NAME [ANNOUNCED]. The address (0 to 255) is what commands look nodes up
// by, and the id is 0 to 65535. Without ANNOUNCED the count stays -1, meaning the real channel
// count. Nodes are kept in file order.
bool Node(const ModelLine& line, OrvaneModel& m, std::string* error)
{
    int64_t address = 0, id = 0, announced = -1;
    if (!Count(line, 3, 4, error) || !Number(line, 0, 0, 255, &address, error) ||
        !Number(line, 1, 0, 65535, &id, error) ||
        (line.args.size() == 4 && !Number(line, 3, 0, 255, &announced, error)))
        return false;
    OrvaneNode node;
    node.address = static_cast<int>(address);
    node.id = static_cast<unsigned>(id);
    node.name = line.args[2];
    node.announced = static_cast<int>(announced);
    m.nodes.push_back(node);
    return true;
}

bool Channel(const ModelLine& line, OrvaneModel& m, std::string* error)
{
    int64_t logical = -1;
    // A channel belongs to the most recent node line, so one before any node is rejected.
    if (m.nodes.empty())
        return Fail(line, "\"channel\" comes after its \"node\"", error);
    // The optional logical channel runs from -1 to 127. Giving -1 is the same as leaving it out:
    // the channel stays unconnected.
    if (!Count(line, 2, 3, error) || (line.args.size() == 3 && !Number(line, 2, -1, 127, &logical, error)))
        return false;
    OrvaneChannel c;
    c.name = line.args[0];
    c.text = line.args[1];
    c.logical = static_cast<int>(logical);
    m.nodes.back().channels.push_back(c);
    return true;
}

// The values from argument first on: x y pairs of numbers, as descriptors and calibrations hold.
bool Points(const ModelLine& line, size_t first, const std::string& what, std::vector<float>* values,
            std::string* error)
{
    // An odd number of values is rejected before any is parsed. For example, eight arguments read
    // from index 5 leave three values.
    if ((line.args.size() - first) % 2 != 0)
        return Fail(line, what + " points come in pairs", error);
    for (size_t i = first; i < line.args.size(); ++i) {
        std::optional<float> v;
        if (!Value(line, i, &v, error))
            return false;
        // Value can yield an empty optional for a missing value, which a point cannot use.
        if (!v)
            return Fail(line, "a " + what + " point needs a number", error);
        values->push_back(*v);
    }
    return true;
}

// The table of the channel above: its points as x y pairs, 2 to 6 of them.
bool Calibration(const ModelLine& line, OrvaneModel& m, std::string* error)
{
    // The table goes to the last channel of the last node.
    if (m.nodes.empty() || m.nodes.back().channels.empty())
        return Fail(line, "\"calibration\" comes after its \"channel\"", error);
    std::vector<float> values;
    // Four to twelve arguments give two to six points.
    if (!Count(line, 4, 12, error) || !Points(line, 0, "calibration", &values, error))
        return false;
    CalibrationData& table = m.nodes.back().channels.back().calibration;
    // Reset first, so no points from an earlier calibration line of the same channel remain.
    table = CalibrationData();
    for (size_t i = 0; i < values.size(); ++i)
        (i % 2 == 0 ? table.m_x : table.m_y)[i / 2] = values[i];
    // Points minus one is stored: three points give 2, six give 5, which is the most
    // ReadCalibrationPacket accepts.
    table.m_numPoints = static_cast<uint8_t>(values.size() / 2 - 1);
    return true;
}

// Form: descriptor NAME UNITS KIND PERIOD TYPE then x y pairs. Up to 21 arguments means up to
// eight pairs.
bool Descriptor(const ModelLine& line, OrvaneModel& m, std::string* error)
{
    int64_t kind = 0, period = 0, type = 0;
    if (!Count(line, 5, 21, error) || !Number(line, 2, 0, 255, &kind, error) ||
        !Number(line, 3, 0, 65535, &period, error) || !Number(line, 4, 0, 255, &type, error))
        return false;
    OrvaneDescriptor d{line.args[0], line.args[1], static_cast<int>(kind), {}, static_cast<unsigned>(period),
                       static_cast<int>(type)};
    if (!Points(line, 5, "descriptor", &d.values, error))
        return false;
    m.descriptors.push_back(d);
    return true;
}

} // namespace

bool OrvaneStation::ApplyModelLine(const ModelLine& line, std::string* error)
{
    bool taken = false;
    // The shared station keys are tried first. If that call fails or takes the line, the Orvane
    // keys are never looked at.
    if (!ApplyStationModelLine(line, m_model, OrvaneSeconds, &taken, error))
        return false;
    if (taken)
        return true;
    OrvaneModel& m = m_model;
    const std::string& k = line.key;
    int64_t n = 0;
    if (k == "node")
        return Node(line, m, error);
    if (k == "channel")
        return Channel(line, m, error);
    if (k == "calibration")
        return Calibration(line, m, error);
    if (k == "descriptor")
        return Descriptor(line, m, error);
    // The image body is N 'P' bytes with a valid header and CRC. The limit of 65525 keeps the
    // length, N plus 10, within two bytes.
    if (k == "program")
        return Count(line, 1, 1, error) && Number(line, 0, 0, 65525, &n, error) &&
               (m.program = MakeOrvaneProgram(std::string(static_cast<size_t>(n), 'P')), true);
    // The time is in milliseconds, up to ten minutes.
    if (k == "find_time")
        return Count(line, 1, 1, error) && Number(line, 0, 0, 600000, &n, error) && (m.findTime = SimMs(n), true);
    if (k == "erased_pages")
        return Count(line, 1, 1, error) && Number(line, 0, 0, 4096, &n, error) &&
               (m.erasedPages = static_cast<int>(n), true);
    // The texts end at the prompt of their mode, so they cannot hold it.
    if (k == "debug" || k == "log") {
        // The debug text is read in configuration mode and the log in normal mode. So '#' is
        // refused only in debug text and '*' only in the log.
        const char prompt = k == "debug" ? '#' : '*';
        if (!Count(line, 1, 1, error))
            return false;
        if (line.args[0].find(prompt) != std::string::npos)
            return Fail(line, "\"" + k + "\" cannot hold " + prompt, error);
        (k == "debug" ? m.debugText : m.log) = line.args[0];
        return true;
    }
    if (k == "mode") {
        if (!Count(line, 1, 1, error) || (line.args[0] != "normal" && line.args[0] != "config"))
            return Fail(line, "\"mode\" takes normal or config", error);
        // This sets the prompt the station starts with.
        m.mode = line.args[0] == "normal" ? '*' : '#';
        return true;
    }
    return Fail(line, "unknown key \"" + k + "\"", error);
}
