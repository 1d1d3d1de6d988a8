/*
 * Holds what both station families share: splitting a command line, printing values, parsing
 * indexes and ON/OFF, adding and checking a CRC-16, generating record values, and answering the
 * input and clock commands. InputAnswer and ClockCommand return false for arguments they cannot
 * take, and the header's templates turn that into the refusal answer.
 */
#include "stationcommon.h"

#include "modelfile.h"
#include "streambuilders.h"
#include "streams/crc16.h"

#include <cstdio>
#include <locale>
#include <sstream>

namespace {
const char kNoValue[] = "---";
const uint32_t kMissingValueBits = 0x7FC00000; // a quiet NaN
} // namespace

const char kStationRefused[] = "ERROR";

void SplitCommand(const std::string& line, std::string* word, std::string* args)
{
    // Only the first blank splits: "DATE 1/2/2024" gives word DATE and args "1/2/2024"; with no
    // blank, args is empty.
    size_t blank = line.find(' ');
    *word = line.substr(0, blank);
    *args = blank == std::string::npos ? "" : line.substr(blank + 1);
}

std::string FormatValue(float v)
{
    std::ostringstream out;
    // The classic locale keeps '.' as the decimal point; the stream's default six significant
    // digits apply, so 12.5f prints 12.5.
    out.imbue(std::locale::classic());
    out << v;
    return out.str();
}

bool ParseIndex(const std::string& text, size_t count, size_t* index)
{
    int64_t n = 0;
    // Texts 1 to count map to 0 to count-1; with count 0 every text fails.
    if (!ParseWholeNumber(text, &n) || n < 1 || n > static_cast<int64_t>(count))
        return false;
    *index = static_cast<size_t>(n - 1);
    return true;
}

bool ParseOnOff(const std::string& text, bool* on)
{
    if (text != "ON" && text != "OFF")
        return false;
    *on = text == "ON";
    return true;
}

std::string WithCrc(const std::string& bytes)
{
    Crc16 crc;
    crc.UpdateBlock(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned>(bytes.size()));
    // High byte first: a CRC of 0x1234 appends 0x12, then 0x34.
    return bytes + static_cast<char>(crc.crc >> 8) + static_cast<char>(crc.crc & 0xFF);
}

bool CrcChecks(const std::string& bytes)
{
    Crc16 crc;
    crc.UpdateBlock(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned>(bytes.size()));
    // The check is that the CRC run over the data and its two appended bytes comes out 0.
    return crc.crc == 0;
}

uint32_t ValueBits(const std::optional<float>& v)
{
    return v ? streams::FloatBits(*v) : kMissingValueBits;
}

bool InputAnswer(const std::vector<StationInput>& inputs, const std::string& word, const std::string& args,
                 const char* listNoValue, std::string* answer)
{
    auto text = [&word](const StationInput& in, const char* noValue) {
        if (word == "INPUTNAME")
            return in.name;
        if (word == "INPUTUNIT")
            return in.unit;
        // INPUTVAL, and any word but the two above, gives the value; a missing one prints noValue.
        return in.value ? FormatValue(*in.value) : std::string(noValue);
    };
    answer->clear();
    if (args.empty()) {
        for (size_t i = 0; i < inputs.size(); ++i)
            *answer += (i ? "\r\n" : "") + text(inputs[i], listNoValue);
        return true;
    }
    size_t index = 0;
    if (!ParseIndex(args, inputs.size(), &index))
        return false;
    *answer = text(inputs[index], kNoValue);
    return true;
}

std::vector<std::optional<float>> GeneratedValues(const std::vector<StationInput>& inputs, size_t k)
{
    std::vector<std::optional<float>> values;
    for (const StationInput& in : inputs)
        values.push_back(in.value ? std::optional<float>(*in.value + static_cast<float>(k % 10) * 0.25f)
                                  : std::nullopt);
    return values;
}

bool ClockCommand(StationClock& clock, int yearDigits, SimTime now, const std::string& word, const std::string& args,
                  std::string* answer)
{
    CivilTime t = clock.Get(now);
    char text[32];
    if (args.empty()) {
        if (word == "TIME")
            std::snprintf(text, sizeof text, "%02d:%02d:%02d", t.hour, t.minute, t.second);
        else if (yearDigits == 2)
            std::snprintf(text, sizeof text, "%02d/%02d/%02d", t.day, t.month, t.year % 100);
        else
            std::snprintf(text, sizeof text, "%02d/%02d/%04d", t.day, t.month, t.year);
        *answer = text;
        return true;
    }
    // The part not being set is filled in from the current reading, so DATE keeps the time and
    // TIME keeps the date, and both are parsed together.
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", t.hour, t.minute, t.second);
    std::string time = text;
    std::snprintf(text, sizeof text, "%02d/%02d/%04d", t.day, t.month, t.year);
    std::string date = text;
    if (!ParseCivil(word == "DATE" ? args : date, word == "TIME" ? args : time, &t))
        return false;
    // The clock changes only when parsing succeeded; answer is left as the caller set it.
    clock.Set(t, now);
    return true;
}
