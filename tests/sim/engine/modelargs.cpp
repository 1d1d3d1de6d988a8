/*
 * Checks and converts the arguments of one model-file line; each reader returns false with *error
 * set through ModelError, naming the line, so callers chain them with &&. Readers that take an
 * index expect Count to have confirmed that argument exists.
 */
#include "modelargs.h"

#include <fstream>
#include <locale>
#include <sstream>

namespace modelargs {

bool Fail(const ModelLine& line, const std::string& message, std::string* error)
{
    *error = ModelError(line, message);
    return false;
}

bool Count(const ModelLine& line, size_t low, size_t high, std::string* error)
{
    if (line.args.size() >= low && line.args.size() <= high)
        return true;
    return Fail(line, "wrong number of values for \"" + line.key + "\"", error);
}

bool Number(const ModelLine& line, size_t i, int64_t low, int64_t high, int64_t* value, std::string* error)
{
    // Both bounds are inclusive.
    if (ParseWholeNumber(line.args[i], value) && *value >= low && *value <= high)
        return true;
    return Fail(line, "\"" + line.args[i] + "\" is not a number from " + std::to_string(low) + " to " +
                          std::to_string(high), error);
}

bool Value(const ModelLine& line, size_t i, std::optional<float>* value, std::string* error)
{
    const std::string& text = line.args[i];
    // "---" leaves the value empty instead of parsing it.
    if (text == "---") {
        value->reset();
        return true;
    }
    std::istringstream in(text);
    // The classic locale reads "1.5" with a dot whatever the global locale; the eof check rejects
    // trailing text such as "1.5x".
    in.imbue(std::locale::classic());
    float v = 0;
    if (!(in >> v) || !in.eof())
        return Fail(line, "\"" + text + "\" is neither a number nor ---", error);
    *value = v;
    return true;
}

bool When(const ModelLine& line, size_t i, CivilTime* t, std::string* error)
{
    if (ParseCivil(line.args[i], line.args[i + 1], t))
        return true;
    return Fail(line, "\"" + line.args[i] + " " + line.args[i + 1] + "\" is not a date DD/MM/YYYY and a time HH:MM:SS",
                error);
}

bool OnOff(const ModelLine& line, bool* on, std::string* error)
{
    if (line.args[0] != "on" && line.args[0] != "off")
        return Fail(line, "\"" + line.key + "\" takes on or off", error);
    *on = line.args[0] == "on";
    return true;
}

bool FileArg(const ModelLine& line, size_t i, std::string* bytes, std::string* error)
{
    // Absolute paths are used as they stand; others are taken relative to the model file's folder.
    std::string path = line.args[i][0] == '/' ? line.args[i] : line.dir + "/" + line.args[i];
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return Fail(line, "cannot read " + path, error);
    std::ostringstream text;
    // Reads the whole file as binary bytes.
    text << file.rdbuf();
    *bytes = text.str();
    return true;
}

} // namespace modelargs
