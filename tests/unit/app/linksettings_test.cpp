/*
 * Tests how serial, socket and modem link settings are saved to and loaded from the process-wide
 * wxConfigBase. That configuration is a wxFileConfig read from ini text in Windows-1252. Each test
 * loads the text it needs, calls a save or load function with a group name, and compares the
 * values or the ini text written back. Ini also checks that each function leaves the
 * configuration's path where it found it, which is why several tests end with a bare Ini() call.
 */
#include "connection/linksettings.h"
#include "streams/cp1252.h"

#include <gtest/gtest.h>
#include <memory>
#include <wx/fileconf.h>
#include <wx/sstream.h>

namespace {

// A configuration read from ini text, the process-wide one for the test.
class StoredSettings : public ::testing::Test
{
protected:
    // Loads ini text as the configuration that every save and load function sees.
    void Load(const char* ini)
    {
        // The global pointer is cleared before reset deletes the old configuration, so it never
        // points at a freed object.
        wxConfigBase::Set(nullptr);
        wxStringInputStream in(ini);
        m_config.reset(new wxFileConfig(in, Cp1252Conv()));
        // Without this, a value such as port=$HOME/ttyX would be read back with the variable
        // expanded.
        m_config->SetExpandEnvVars(false);
        wxConfigBase::Set(m_config.get());
    }
    void SetUp() override { Load(""); }
    // Clears the global before m_config is destroyed along with the fixture.
    void TearDown() override { wxConfigBase::Set(nullptr); }

    // The configuration as the ini file would hold it.
    std::string Ini()
    {
        EXPECT_EQ(m_config->GetPath(), "") << "every load and save goes back to where it began";
        wxStringOutputStream out;
        m_config->Save(out, Cp1252Conv());
        return WxToCp1252(out.GetString());
    }

    std::unique_ptr<wxFileConfig> m_config;
};

// Each flag value is saved with a baud of 38400 into a fresh configuration. The group line comes
// before its comport_settings subgroup, and the keys follow in a fixed order.
TEST_F(StoredSettings, SerialLineKeysAsWritten)
{
    struct Case
    {
        int flags;
        const char* keys;
    } cases[] = {
        {0x5C, "wordlen=7\nstopbits=2\nparity=even\nflowctrl=none\n"},
        {0x31, "wordlen=8\nstopbits=1\nparity=none\nflowctrl=none\n"},
        {SERIAL_PARITY_ODD | SERIAL_FLOW_RTSCTS, "wordlen=8\nstopbits=1\nparity=odd\nflowctrl=rts_cts\n"},
        {SERIAL_FLOW_XONXOFF, "wordlen=8\nstopbits=1\nparity=none\nflowctrl=xon_xoff\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        Load("");
        SerialSettings serial("/dev/ttyUSB0", c.flags);
        serial.m_baud = 38400;
        SaveComPortSettings(serial, "NV500");
        EXPECT_EQ(Ini(), std::string("[NV500]\n[NV500/comport_settings]\nport=/dev/ttyUSB0\nbps=38400\n") + c.keys);
    }
}

// Values are read in any case, as com3, ODD and XON_XOFF show. A bps that is not a number keeps
// the default, while one padded with blanks is read. Absent keys keep the defaults record's
// fields. Unrecognised values such as parity=mark and flowctrl=hardware give flags 0, dropping
// even the default RTS/CTS. The timeout comes out as 5000 although the defaults hold 1500.
TEST_F(StoredSettings, SerialLineReadTolerantly)
{
    SerialSettings defaults("COM1", SERIAL_FLOW_RTSCTS);
    defaults.m_baud = 38400;
    defaults.m_timeout = 1500;
    struct Case
    {
        const char* keys;
        const char* device;
        int baud;
        int flags;
    } cases[] = {
        {"", "COM1", 38400, SERIAL_FLOW_RTSCTS}, // the defaults record
        {"port=com3\nbps=9600\nparity=ODD\nflowctrl=XON_XOFF\n", "com3", 9600, SERIAL_PARITY_ODD | SERIAL_FLOW_XONXOFF},
        {"wordlen=7\nstopbits=2\nparity=Even\nflowctrl=none\n", "COM1", 38400, 0x5C},
        {"wordlen=9\nstopbits=3\nparity=mark\nflowctrl=hardware\n", "COM1", 38400, 0},
        {"bps=12x\nwordlen=siete\n", "COM1", 38400, SERIAL_FLOW_RTSCTS},
        {"bps= 14400 \nport=$HOME/ttyX\n", "$HOME/ttyX", 14400, SERIAL_FLOW_RTSCTS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        Load((std::string("[Selvio/comport_settings]\n") + c.keys).c_str());
        const SerialSettings serial = LoadComPortSettings("Selvio", defaults);
        EXPECT_EQ(serial.m_device, c.device);
        EXPECT_EQ(serial.m_baud, c.baud);
        EXPECT_EQ(serial.m_flags, c.flags);
        EXPECT_EQ(serial.m_timeout, 5000) << "never stored";
        Ini();
    }
}

// An empty group puts the socketport_settings subgroup under the current path, /Otro, and the path
// is unchanged after saving and loading.
TEST_F(StoredSettings, WithoutAGroupTheSettingsSitUnderTheCurrentPath)
{
    m_config->SetPath("/Otro");
    SaveSocketPortSettings(SocketSettings{"estacion.example", 2101}, "");
    EXPECT_EQ(m_config->GetPath(), "/Otro");
    EXPECT_EQ(LoadSocketPortSettings("", DefaultSocketSettings()).m_port, 2101);
    m_config->SetPath("/");
    EXPECT_EQ(Ini(), "[Otro]\n[Otro/socketport_settings]\nhost=estacion.example\nport=2101\n");
}

TEST_F(StoredSettings, SocketSettings)
{
    SocketSettings fresh = LoadSocketPortSettings("NV500", DefaultSocketSettings());
    EXPECT_EQ(fresh.m_host, "0.0.0.0");
    EXPECT_EQ(fresh.m_port, 23);
    Load("[NV500/socketport_settings]\nhost=192.168.1.20\nport=veintitres\n");
    const SocketSettings stored = LoadSocketPortSettings("NV500", DefaultSocketSettings());
    EXPECT_EQ(stored.m_host, "192.168.1.20");
    EXPECT_EQ(stored.m_port, 23);
    Ini();
}

const char kDefaultModemIni[] =
    "[Selvio]\n[Selvio/cmodem_settings]\n"
    "reset=ATZ<cr>\ninitialize=ATZ<cr>\ndial=ATD\ndial_suffix=<cr>\nhangup=ATH0<cr>\n"
    "configure=ATE1Q0M1X1V1S6=3<cr>\nanswer=ATA<cr>\nokay=OK\nconnect=CONNECT\nbusy=BUSY\n"
    "voice=VOICE\nno_carrier=NO CARRIER\nno_dialtone=NO DIAL\nerror=ERROR\nring=RING\n";

// The default ModemDescription is written with CR as <cr>. Its init list spans the initialize and
// configure keys, so loading gives two init strings back.
TEST_F(StoredSettings, ModemStringsEscapedInKeyOrder)
{
    SaveModemSettings(ModemDescription(), "Selvio");
    EXPECT_EQ(Ini(), kDefaultModemIni);

    const ModemDescription loaded = LoadModemSettings("Selvio", ModemDescription());
    EXPECT_EQ(loaded.m_reset, "ATZ\r");
    EXPECT_EQ(loaded.m_init, (std::vector<std::string>{"ATZ\r", "ATE1Q0M1X1V1S6=3\r"}));
    EXPECT_EQ(loaded.m_dialSuffix, "\r");
    EXPECT_EQ(loaded.m_hangup, std::vector<std::string>{"ATH0\r"});
    EXPECT_EQ(loaded.m_answer, std::vector<std::string>{"ATA\r"});
    EXPECT_EQ(loaded.m_noDialTone, "NO DIAL");
}

// Every list comes back with at least one entry. An empty configure key adds "" to init, and an
// empty hangup gives {""}. Answer, absent from the ini and cleared in the defaults, also gives
// {""}.
TEST_F(StoredSettings, LoadedModemAlwaysHasItsListEntries)
{
    Load("[Selvio/cmodem_settings]\ninitialize=AT&F<cr><lf>\nconfigure=\nhangup=\n");
    ModemDescription bare;
    bare.m_init.clear();
    bare.m_answer.clear();
    const ModemDescription loaded = LoadModemSettings("Selvio", bare);
    EXPECT_EQ(loaded.m_init, (std::vector<std::string>{"AT&F\r\n", ""}));
    EXPECT_EQ(loaded.m_hangup, std::vector<std::string>{""});
    EXPECT_EQ(loaded.m_answer, std::vector<std::string>{""});
    EXPECT_EQ(loaded.m_reset, "ATZ\r"); // absent: the defaults record's
    EXPECT_EQ(loaded.m_timeout, 60000);
    Ini();
}

TEST(ControlChars, EscapeAndUnescape)
{
    struct Case
    {
        const char* raw;
        const char* escaped;
    } cases[] = {
        {"ATZ\r", "ATZ<cr>"},
        {"AT&F\r\n", "AT&F<cr><lf>"},
        {"\n\r", "<lf><cr>"},
        {"AT", "AT"},
        {"", ""},
    };
    // Each case must round-trip: escaping the raw text gives the marked form, and unescaping gives
    // the raw text back.
    for (const Case& c : cases) {
        EXPECT_EQ(EscapeControlChars(c.raw), c.escaped) << c.escaped;
        EXPECT_EQ(UnescapeControlChars(c.escaped), c.raw) << c.escaped;
    }
    // Only the lower-case markers stand for the characters.
    EXPECT_EQ(UnescapeControlChars("AT<CR><Lf>"), "AT<CR><Lf>");
    // Unescaping makes one pass, so only the inner <cr> becomes CR and the text around it is not
    // scanned again.
    EXPECT_EQ(UnescapeControlChars("<<cr>cr>"), "<\rcr>");
    // Characters outside ASCII pass through unescaping unchanged.
    EXPECT_EQ(UnescapeControlChars(Cp1252ToWx("ATD\xE9<cr>")), "ATD\xE9\r");
}

} // namespace
