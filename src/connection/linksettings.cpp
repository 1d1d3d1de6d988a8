/*
 * Reads and writes the serial, TCP and modem settings of a family in the process-wide
 * configuration. Each call opens a SettingsGroup for the family group and its subgroup, reads
 * every key with the defaults record's value as fallback, and leaves the groups when it goes out
 * of scope. Serial flags are stored as words and counts, modem strings go through the
 * kModemStrings table with CR and LF escaped, and byte strings are held as CP1252 text.
 */
#include "connection/linksettings.h"

#include "settings/configgroup.h"
#include "streams/cp1252.h"

#include <memory>

namespace {

// Enters the family's group (when there is one) and then the subgroup, and leaves both.
class SettingsGroup
{
public:
    // The family group is entered first, so the subgroup opens inside it; with an empty group the
    // subgroup opens under the current path.
    SettingsGroup(const wxString& group, const char* subgroup)
    {
        if (!group.empty())
            m_family.reset(new ConfigGroup(group));
        m_sub.reset(new ConfigGroup(subgroup));
    }
    ~SettingsGroup()
    {
        // Leaves the subgroup before the family group, the reverse of the order they were entered.
        m_sub.reset();
        m_family.reset();
    }

    wxConfigBase* operator->() const { return m_sub->Get(); }

    wxString ReadText(const char* key, const wxString& def) const
    {
        return m_sub->Get()->Read(key, def);
    }
    std::string ReadBytes(const char* key, const std::string& def) const
    {
        return WxToCp1252(ReadText(key, Cp1252ToWx(def)));
    }
    // Whole numbers are read as text and trimmed, so " 9600 " reads as 9600, while "9600bps" or an
    // empty value returns def.
    long ReadWhole(const char* key, long def) const
    {
        wxString text;
        long value = 0;
        if (!m_sub->Get()->Read(key, &text) || !text.Trim(true).Trim(false).ToLong(&value))
            return def;
        return value;
    }

private:
    std::unique_ptr<ConfigGroup> m_family;
    std::unique_ptr<ConfigGroup> m_sub;
};

const char kComPort[] = "comport_settings";
const char kSocketPort[] = "socketport_settings";
const char kModem[] = "cmodem_settings";

// Any parity bits other than odd or even are written as "none"; FlowWord works the same way for
// flow control.
const char* ParityWord(int flags)
{
    switch (flags & SERIAL_PARITY_MASK) {
    case SERIAL_PARITY_ODD: return "odd";
    case SERIAL_PARITY_EVEN: return "even";
    default: return "none";
    }
}

const char* FlowWord(int flags)
{
    switch (flags & SERIAL_FLOW_MASK) {
    case SERIAL_FLOW_RTSCTS: return "rts_cts";
    case SERIAL_FLOW_XONXOFF: return "xon_xoff";
    default: return "none";
    }
}

// One row per modem string. In every row exactly one of field and list is set, and for a list,
// entry is the index within that vector.
struct ModemString
{
    const char* key;
    std::string ModemDescription::*field;            // a plain string, or
    std::vector<std::string> ModemDescription::*list; // an entry of a list
    size_t entry;
};

// Indexed by modem string number. "initialize" and "configure" are entries 0 and 1 of the same
// m_init list.
const ModemString kModemStrings[MODEM_STRING_COUNT] = {
    {"reset", &ModemDescription::m_reset, nullptr, 0},
    {"initialize", nullptr, &ModemDescription::m_init, 0},
    {"dial", &ModemDescription::m_dialPrefix, nullptr, 0},
    {"dial_suffix", &ModemDescription::m_dialSuffix, nullptr, 0},
    {"hangup", nullptr, &ModemDescription::m_hangup, 0},
    {"configure", nullptr, &ModemDescription::m_init, 1},
    {"answer", nullptr, &ModemDescription::m_answer, 0},
    {"okay", &ModemDescription::m_ok, nullptr, 0},
    {"connect", &ModemDescription::m_connect, nullptr, 0},
    {"busy", &ModemDescription::m_busy, nullptr, 0},
    {"voice", &ModemDescription::m_voice, nullptr, 0},
    {"no_carrier", &ModemDescription::m_noCarrier, nullptr, 0},
    {"no_dialtone", &ModemDescription::m_noDialTone, nullptr, 0},
    {"error", &ModemDescription::m_error, nullptr, 0},
    {"ring", &ModemDescription::m_ring, nullptr, 0},
};

// A list entry the description lacks yields an empty string instead of a failure.
std::string ModemStringOrEmpty(const ModemDescription& modem, int index)
{
    std::string value;
    GetModemString(modem, index, &value);
    return value;
}

void ReplaceAll(std::string& text, const std::string& marker, char with)
{
    // Restarts the search from the beginning after each replacement. It always ends, because each
    // pass removes one marker and the byte put in its place is never '<'.
    for (size_t at = text.find(marker); at != std::string::npos; at = text.find(marker))
        text.replace(at, marker.size(), 1, with);
}

} // namespace

SerialSettings LoadComPortSettings(const wxString& group, const SerialSettings& defaults)
{
    // Word length and stop bits default from the flag bits of defaults, and parity and flow from
    // their words, so a missing key reproduces the defaults.
    SettingsGroup config(group, kComPort);
    SerialSettings settings;
    settings.m_device = config.ReadBytes("port", defaults.m_device);
    settings.m_baud = static_cast<int>(config.ReadWhole("bps", defaults.m_baud));
    const long wordlen = config.ReadWhole("wordlen", (defaults.m_flags & SERIAL_SEVEN_DATA_BITS) ? 7 : 8);
    const long stopbits = config.ReadWhole("stopbits", (defaults.m_flags & SERIAL_TWO_STOP_BITS) ? 2 : 1);
    // The words are lower-cased, so "EVEN" reads as even; an unknown word means no parity or no
    // flow control.
    const wxString parity = config.ReadText("parity", ParityWord(defaults.m_flags)).Lower();
    const wxString flow = config.ReadText("flowctrl", FlowWord(defaults.m_flags)).Lower();

    // The flags are rebuilt from zero, so bits of defaults.m_flags outside these four settings are
    // not carried over. Fields that are not read, such as m_timeout, keep SerialSettings' own
    // initial values, not those of defaults.
    settings.m_flags = 0;
    if (parity == "odd")
        settings.m_flags |= SERIAL_PARITY_ODD;
    else if (parity == "even")
        settings.m_flags |= SERIAL_PARITY_EVEN;
    if (flow == "xon_xoff")
        settings.m_flags |= SERIAL_FLOW_XONXOFF;
    else if (flow == "rts_cts")
        settings.m_flags |= SERIAL_FLOW_RTSCTS;
    // Any word length other than 7 means 8 bits, and any stop count other than 2 means one stop
    // bit.
    if (wordlen == 7)
        settings.m_flags |= SERIAL_SEVEN_DATA_BITS;
    if (stopbits == 2)
        settings.m_flags |= SERIAL_TWO_STOP_BITS;
    return settings;
}

void SaveComPortSettings(const SerialSettings& settings, const wxString& group)
{
    SettingsGroup config(group, kComPort);
    config->Write("port", Cp1252ToWx(settings.m_device));
    config->Write("bps", static_cast<long>(settings.m_baud));
    config->Write("wordlen", (settings.m_flags & SERIAL_SEVEN_DATA_BITS) ? 7L : 8L);
    config->Write("stopbits", (settings.m_flags & SERIAL_TWO_STOP_BITS) ? 2L : 1L);
    config->Write("parity", wxString(ParityWord(settings.m_flags)));
    config->Write("flowctrl", wxString(FlowWord(settings.m_flags)));
}

SocketSettings LoadSocketPortSettings(const wxString& group, const SocketSettings& defaults)
{
    SettingsGroup config(group, kSocketPort);
    SocketSettings settings;
    settings.m_host = config.ReadBytes("host", defaults.m_host);
    settings.m_port = static_cast<int>(config.ReadWhole("port", defaults.m_port));
    return settings;
}

void SaveSocketPortSettings(const SocketSettings& settings, const wxString& group)
{
    SettingsGroup config(group, kSocketPort);
    config->Write("host", Cp1252ToWx(settings.m_host));
    config->Write("port", static_cast<long>(settings.m_port));
}

ModemDescription LoadModemSettings(const wxString& group, const ModemDescription& defaults)
{
    SettingsGroup config(group, kModem);
    ModemDescription modem;
    // The lists are emptied first, so after the loop they hold only the entries the table
    // addresses: two initialisation commands, one hang-up and one answer command.
    modem.m_init.clear();
    modem.m_hangup.clear();
    modem.m_answer.clear();
    for (int i = 0; i < MODEM_STRING_COUNT; ++i) {
        // The default is escaped before it is offered, so ReadText returns escaped text in both
        // cases and the single unescape handles stored and default values alike.
        const wxString def = EscapeControlChars(Cp1252ToWx(ModemStringOrEmpty(defaults, i)));
        SetModemString(modem, i, UnescapeControlChars(config.ReadText(kModemStrings[i].key, def)));
    }
    return modem;
}

void SaveModemSettings(const ModemDescription& settings, const wxString& group)
{
    SettingsGroup config(group, kModem);
    // Every table entry is written; a list entry the description lacks is written as an empty
    // string.
    for (int i = 0; i < MODEM_STRING_COUNT; ++i)
        config->Write(kModemStrings[i].key, EscapeControlChars(Cp1252ToWx(ModemStringOrEmpty(settings, i))));
}

bool GetModemString(const ModemDescription& modem, int index, std::string* value)
{
    // index is not checked and must lie in 0..MODEM_STRING_COUNT-1.
    const ModemString& s = kModemStrings[index];
    if (s.field) {
        *value = modem.*s.field;
        return true;
    }
    const std::vector<std::string>& list = modem.*s.list;
    if (s.entry >= list.size())
        return false;
    *value = list[s.entry];
    return true;
}

void SetModemString(ModemDescription& modem, int index, const std::string& value)
{
    const ModemString& s = kModemStrings[index];
    if (s.field) {
        modem.*s.field = value;
        return;
    }
    std::vector<std::string>& list = modem.*s.list;
    // Example: setting "configure" (entry 1) on an empty m_init gives the list ["", value].
    if (list.size() <= s.entry)
        list.resize(s.entry + 1);
    list[s.entry] = value;
}

wxString EscapeControlChars(const wxString& text)
{
    wxString escaped;
    for (wxUniChar c : text) {
        if (c == '\r')
            escaped += "<cr>";
        else if (c == '\n')
            escaped += "<lf>";
        else
            escaped += c;
    }
    return escaped;
}

std::string UnescapeControlChars(const wxString& text)
{
    // The text becomes CP1252 bytes first, so the markers are replaced in the byte string.
    std::string bytes = WxToCp1252(text);
    ReplaceAll(bytes, "<cr>", '\r');
    ReplaceAll(bytes, "<lf>", '\n');
    return bytes;
}

SocketSettings DefaultSocketSettings()
{
    SocketSettings settings;
    // These are the values a family without stored TCP settings gets.
    settings.m_host = "0.0.0.0";
    settings.m_port = 23;
    return settings;
}
