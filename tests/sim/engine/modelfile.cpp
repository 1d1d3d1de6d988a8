/*
 * Loads a simulated station from a model file. LoadStation reads the file and ParseModelText
 * splits it into ModelLines holding a key, its arguments, the line number and the file's folder.
 * The first line must be "family NAME", which picks the StationProtocol; each later line goes to
 * ApplyFaultLine and, when that does not take the key, to the protocol's ApplyModelLine. The first
 * failing line stops loading with an error naming its number.
 */
#include "modelfile.h"

#include <fstream>
#include <sstream>

namespace {

// Splits at spaces, tabs and CR; double quotes group text with spaces or '#' and are dropped, and
// a '#' outside quotes ends the line: `reply "AB C" x # note` gives reply, AB C, x. Returns false
// when a quote is left open.
bool SplitLine(const std::string& text, std::vector<std::string>* words)
{
    std::string word;
    bool inWord = false, quoted = false;
    for (char c : text) {
        if (quoted) {
            if (c == '"')
                quoted = false;
            else
                word += c;
        } else if (c == '"') {
            // Setting inWord makes an empty pair "" still yield an empty word.
            quoted = inWord = true;
        } else if (c == '#') {
            break;
        } else if (c == ' ' || c == '\t' || c == '\r') {
            if (inWord)
                words->push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord)
        words->push_back(word);
    return !quoted;
}

bool ArgCount(const ModelLine& line, size_t count, std::string* error)
{
    if (line.args.size() == count)
        return true;
    *error = ModelError(line, "\"" + line.key + "\" takes " + std::to_string(count) + " value(s)");
    return false;
}

bool NumberArg(const ModelLine& line, int64_t* value, std::string* error)
{
    if (!ArgCount(line, 1, error))
        return false;
    // Negative numbers are refused here, so every fault count is 0 or more.
    if (ParseWholeNumber(line.args[0], value) && *value >= 0)
        return true;
    *error = ModelError(line, "\"" + line.args[0] + "\" is not a whole number of 0 or more");
    return false;
}

// A fault line; *taken false when the key is not a fault.
bool ApplyFaultLine(const ModelLine& line, StationFaults* faults, bool* taken, std::string* error)
{
    *taken = true;
    int64_t n = 0;
    const std::string& k = line.key;
    if (k == "silent")
        return ArgCount(line, 0, error) && (faults->silent = true);
    if (k == "latency") {
        // An optional second word names how the answers are late.
        ModelLine ms = line;
        const bool named = line.args.size() == 2;
        if (named)
            ms.args.pop_back();
        if (named && line.args[1] != "network" && line.args[1] != "busy") {
            *error = ModelError(line, "\"latency\" takes MS and, optionally, network or busy");
            return false;
        }
        // busy is set before the number is checked, so it stands even if NumberArg then fails.
        faults->busy = named && line.args[1] == "busy";
        return NumberArg(ms, &n, error) && ((faults->latency = SimMs(n)), true);
    }
    if (k == "babble")
        return NumberArg(line, &n, error) && ((faults->babble = static_cast<int>(n)), true);
    if (k == "noise")
        return NumberArg(line, &n, error) && ((faults->noiseBeforePrompt = static_cast<int>(n)), true);
    if (k == "truncate")
        return NumberArg(line, &faults->truncateAfter, error);
    if (k == "damage")
        return NumberArg(line, &faults->damageAt, error);
    if (k == "drop_after")
        return NumberArg(line, &faults->dropAfter, error);
    if (k == "reply" || k == "refuse") {
        if (line.args.empty() || line.args.size() > 2) {
            *error = ModelError(line, "\"" + k + "\" takes a command " + (k == "reply" ? "word" : "line") +
                                          " and, optionally, the answer");
            return false;
        }
        (k == "reply" ? faults->replies : faults->refusals)[line.args[0]] =
            line.args.size() == 2 ? std::optional<std::string>(line.args[1]) : std::nullopt;
        return true;
    }
    if (k == "escape") {
        static const std::pair<const char*, EscapeMode> modes[] = {
            {"end", EscapeMode::EndTransfer}, {"silent", EscapeMode::FallSilent}, {"ignore", EscapeMode::Ignore}};
        // Matches only a single argument equal to one of the three words.
        for (const auto& m : modes)
            if (line.args.size() == 1 && line.args[0] == m.first) {
                faults->onEscape = m.second;
                return true;
            }
        *error = ModelError(line, "\"escape\" takes end, silent or ignore");
        return false;
    }
    *taken = false;
    return true;
}

bool ParseModelText(const std::string& text, const std::string& dir, std::vector<ModelLine>* lines,
                    std::string* error)
{
    std::istringstream in(text);
    std::string raw;
    // Numbers count every line, blank and comment-only ones too, so errors name the line as it
    // stands in the file.
    for (int number = 1; std::getline(in, raw); ++number) {
        ModelLine line;
        line.number = number;
        line.dir = dir;
        std::vector<std::string> words;
        if (!SplitLine(raw, &words)) {
            *error = ModelError(line, "a quote is not closed");
            return false;
        }
        // Blank and comment-only lines yield no ModelLine.
        if (words.empty())
            continue;
        line.key = words[0];
        line.args.assign(words.begin() + 1, words.end());
        lines->push_back(line);
    }
    return true;
}

} // namespace

std::string ModelError(const ModelLine& line, const std::string& message)
{
    // Gives "line N: message".
    return "line " + std::to_string(line.number) + ": " + message;
}

bool ParseWholeNumber(const std::string& text, int64_t* value)
{
    // At most 18 characters, sign included, keeps every accepted value below 10^18, within
    // int64_t; "-" alone and "+5" are refused, and "-0" gives 0.
    if (text.empty() || text.size() > 18)
        return false;
    size_t i = text[0] == '-' ? 1 : 0;
    if (i == text.size())
        return false;
    int64_t v = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        v = v * 10 + (text[i] - '0');
    }
    *value = text[0] == '-' ? -v : v;
    return true;
}

std::unique_ptr<SimStation> LoadStation(const std::string& path, std::string* error)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        *error = "cannot read the model file " + path;
        return nullptr;
    }
    std::ostringstream text;
    text << file.rdbuf();
    size_t slash = path.rfind('/');
    // A bare file name resolves file arguments against the current folder.
    std::string dir = slash == std::string::npos ? "." : path.substr(0, slash);
    std::vector<ModelLine> lines;
    if (!ParseModelText(text.str(), dir, &lines, error))
        return nullptr;
    if (lines.empty() || lines[0].key != "family" || lines[0].args.size() != 1) {
        *error = "the model file must begin with \"family NAME\"";
        return nullptr;
    }
    std::unique_ptr<StationProtocol> protocol = MakeStationProtocol(lines[0].args[0]);
    if (!protocol) {
        *error = ModelError(lines[0], "unknown family \"" + lines[0].args[0] + "\"");
        return nullptr;
    }
    auto station = std::make_unique<SimStation>(std::move(protocol));
    for (size_t i = 1; i < lines.size(); ++i) {
        bool taken = false;
        if (!ApplyFaultLine(lines[i], &station->Faults(), &taken, error))
            return nullptr;
        // Fault keys are tried first, so a protocol key with the same name is never reached.
        if (!taken && !station->Protocol().ApplyModelLine(lines[i], error))
            return nullptr;
    }
    return station;
}
