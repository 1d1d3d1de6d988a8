// The Orvane keys of a station model file.
#include "modelargs.h"
#include "orvanestation.h"

using namespace modelargs;

namespace {

bool Node(const ModelLine& line, OrvaneModel& m, std::string* error)
{
    int64_t address = 0, id = 0;
    if (!Count(line, 3, 3, error) || !Number(line, 0, 0, 255, &address, error) ||
        !Number(line, 1, 0, 65535, &id, error))
        return false;
    OrvaneNode node;
    node.address = static_cast<int>(address);
    node.id = static_cast<unsigned>(id);
    node.name = line.args[2];
    m.nodes.push_back(node);
    return true;
}

bool Channel(const ModelLine& line, OrvaneModel& m, std::string* error)
{
    int64_t logical = -1;
    if (m.nodes.empty())
        return Fail(line, "\"channel\" comes after its \"node\"", error);
    if (!Count(line, 2, 3, error) || (line.args.size() == 3 && !Number(line, 2, -1, 127, &logical, error)))
        return false;
    OrvaneChannel c;
    c.name = line.args[0];
    c.text = line.args[1];
    c.logical = static_cast<int>(logical);
    m.nodes.back().channels.push_back(c);
    return true;
}

bool Descriptor(const ModelLine& line, OrvaneModel& m, std::string* error)
{
    int64_t kind = 0, period = 0, type = 0;
    if (!Count(line, 5, 21, error))
        return false;
    if (line.args.size() % 2 == 0)
        return Fail(line, "descriptor points come in pairs", error);
    if (!Number(line, 2, 0, 255, &kind, error) ||
        !Number(line, 3, 0, 65535, &period, error) || !Number(line, 4, 0, 255, &type, error))
        return false;
    OrvaneDescriptor d{line.args[0], line.args[1], static_cast<int>(kind), {}, static_cast<unsigned>(period),
                       static_cast<int>(type)};
    for (size_t i = 5; i < line.args.size(); ++i) {
        std::optional<float> v;
        if (!Value(line, i, &v, error))
            return false;
        if (!v)
            return Fail(line, "a descriptor point needs a number", error);
        d.values.push_back(*v);
    }
    m.descriptors.push_back(d);
    return true;
}

} // namespace

bool OrvaneStation::ApplyModelLine(const ModelLine& line, std::string* error)
{
    bool taken = false;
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
    if (k == "descriptor")
        return Descriptor(line, m, error);
    if (k == "program")
        return Count(line, 1, 1, error) && Number(line, 0, 0, 65525, &n, error) &&
               (m.program = MakeOrvaneProgram(std::string(static_cast<size_t>(n), 'P')), true);
    if (k == "find_time")
        return Count(line, 1, 1, error) && Number(line, 0, 0, 600000, &n, error) && (m.findTime = SimMs(n), true);
    if (k == "erased_pages")
        return Count(line, 1, 1, error) && Number(line, 0, 0, 4096, &n, error) &&
               (m.erasedPages = static_cast<int>(n), true);
    // The texts end at the prompt of their mode, so they cannot hold it.
    if (k == "debug" || k == "log") {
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
        m.mode = line.args[0] == "normal" ? '*' : '#';
        return true;
    }
    return Fail(line, "unknown key \"" + k + "\"", error);
}
