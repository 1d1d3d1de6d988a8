#include "boxcounter.h"
#include "settings/appconfig.h"
#include "settings/inifile.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>
#include <stdlib.h>
#include <sys/stat.h>
#include <wx/config.h>
#include <wx/filename.h>
#include <wx/log.h>

namespace {

// The comment that stands in for the n-th line the configuration does not read.
std::string StandIn(int n)
{
    return ";\x01" + std::to_string(n) + "\n";
}

TEST(IniText, KeepsSettingsAndSetsAsideWhatIsNone)
{
    struct Case
    {
        std::string text, clean;
        std::vector<std::string> dropped;
    } cases[] = {
        {"[MainFrame]\r\nwidth=640\r\n; nota\r\n\r\n", "[MainFrame]\nwidth=640\n; nota\n\n", {}},
        {"basura\n[MainFrame]\nwidth=640\n=sin clave\n[sin cierre\nheight\n",
         StandIn(0) + "[MainFrame]\nwidth=640\n" + StandIn(1) + StandIn(2) + StandIn(3),
         {"basura", "=sin clave", "[sin cierre", "height"}},
        {"[A] resto\n[]\nclave\\ con = valor\n", StandIn(0) + StandIn(1) + "clave\\ con = valor\n",
         {"[A] resto", "[]"}},
        // A key given twice: the last one counts, as the configuration would read it.
        {"[A]\nk=1\nk=2\n[B]\nk=3\n", "[A]\n" + StandIn(0) + "k=2\n[B]\nk=3\n", {"k=1"}},
        {std::string("[A]\nk\0x=1\nj=2", 13), "[A]\n" + StandIn(0) + "j=2\n",
         {std::string("k\0x=1", 5)}},
        // A comment that reads as a stand-in is one of the lines kept aside, not taken for one.
        {"; a\n;\x01" "0\n", "; a\n" + StandIn(0), {";\x01" "0"}},
        {"", "", {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> dropped{"de antes"};
        const std::string clean = CleanIniText(c.text, &dropped);
        EXPECT_EQ(clean, c.clean) << c.text;
        EXPECT_EQ(dropped, c.dropped) << c.text;
        std::string lines = c.text;
        for (size_t at; (at = lines.find("\r\n")) != std::string::npos;)
            lines.erase(at, 1);
        if (!lines.empty() && lines.back() != '\n')
            lines += "\n";
        EXPECT_EQ(RestoreIniText(clean, dropped), lines) << "every line back where it was";
    }
}

class SettingsFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/tarvela-ini-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_folder = pattern;
        m_path = wxFileName(m_folder, "tarvela.ini").GetFullPath();
    }
    void TearDown() override { wxFileName::Rmdir(m_folder, wxPATH_RMDIR_RECURSIVE); }

    void Put(const std::string& text) { std::ofstream(m_path.fn_str(), std::ios::binary) << text; }
    std::string Text()
    {
        std::ifstream in(m_path.fn_str(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    long Width() { return wxConfigBase::Get()->ReadLong("MainFrame/width", -1); }

    wxString m_folder, m_path;
    BoxCounter m_boxes;
};

// Lines that are no settings are said once and ignored; the file keeps them as they stand
// when a setting changed, around what the program wrote.
TEST_F(SettingsFile, GarbageIsSaidOnceAndKeptAsItStands)
{
    Put("\x01\x02 basura\n[MainFrame]\nwidth=640\n=sin clave\nheight=300\n[Masks]\n;\x01" "0\n");
    const wxString notes = InstallConfig(m_path);
    EXPECT_NE(notes.Find(L"3 líneas no válidas"), wxNOT_FOUND) << notes;
    EXPECT_EQ(Width(), 640);
    wxConfigBase::Get()->Write("MainFrame/height", 480L);
    wxConfigBase::Get()->Write("MainFrame/posx", 10L);
    wxConfigBase::Get()->Write("Masks/T1", "Temperatura");
    RemoveConfig();
    EXPECT_EQ(Text(), "\x01\x02 basura\n[MainFrame]\nwidth=640\n=sin clave\nheight=480\nposx=10\n"
                      "[Masks]\nT1=Temperatura\n;\x01" "0\n");
    EXPECT_EQ(m_boxes.boxes, 0);
}

// A line longer than 64 KiB is no setting, and too long to hold: it is refused and said, the
// settings around it are read, and the file, which could not keep it, is never written.
TEST_F(SettingsFile, ALineLongerThan64KiBIsRefusedAndTheFileKept)
{
    const std::string text = "[MainFrame]\nwidth=640\nlarga=" + std::string(64 * 1024, 'x') + "\nheight=480\n";
    Put(text);
    const wxString notes = InstallConfig(m_path);
    EXPECT_EQ(notes, L"Configuración " + m_path + L": 1 líneas de más de 64 KiB, ignoradas; no se guardarán los cambios.");
    EXPECT_EQ(Width(), 640);
    EXPECT_EQ(wxConfigBase::Get()->ReadLong("MainFrame/height", -1), 480);
    EXPECT_FALSE(wxConfigBase::Get()->HasEntry("MainFrame/larga"));
    wxConfigBase::Get()->Write("MainFrame/width", 800L);
    RemoveConfig();
    EXPECT_EQ(Text(), text);
    EXPECT_EQ(m_boxes.boxes, 0);
}

TEST_F(SettingsFile, AGoodFileIsNotRewrittenWithoutAChange)
{
    Put("[MainFrame]\r\nwidth=640\r\n");
    EXPECT_EQ(InstallConfig(m_path), "");
    EXPECT_EQ(Width(), 640);
    wxConfigBase::Get()->Write("MainFrame/width", 640L);
    RemoveConfig();
    EXPECT_EQ(Text(), "[MainFrame]\r\nwidth=640\r\n");
    EXPECT_EQ(m_boxes.boxes, 0);
}

TEST_F(SettingsFile, AnUnreadableFileLeavesTheDefaultsAndIsKept)
{
    ASSERT_EQ(mkdir(m_path.fn_str(), 0700), 0); // a folder where the file should be
    const wxString notes = InstallConfig(m_path);
    EXPECT_TRUE(notes.StartsWith(L"No se pudo leer la configuración")) << notes;
    EXPECT_EQ(Width(), -1);
    wxConfigBase::Get()->Write("MainFrame/width", 800L);
    RemoveConfig();
    EXPECT_TRUE(wxFileName::DirExists(m_path));
    EXPECT_EQ(m_boxes.boxes, 0);
}

TEST_F(SettingsFile, AnUnwritablePlaceIsSaidAtStartAndNothingFailsAtExit)
{
    // Not even root may create files there.
    const wxString notes = InstallConfig("/proc/tarvela.ini");
    EXPECT_EQ(notes, L"No se podrá guardar la configuración en /proc/tarvela.ini.");
    wxConfigBase::Get()->Write("MainFrame/width", 800L);
    RemoveConfig();
    EXPECT_EQ(m_boxes.boxes, 0);
}

TEST_F(SettingsFile, AFolderThatGoesAwayIsToldOnStandardErrorOnly)
{
    EXPECT_EQ(InstallConfig(m_path), "");
    wxConfigBase::Get()->Write("MainFrame/width", 800L);
    wxFileName::Rmdir(m_folder, wxPATH_RMDIR_RECURSIVE);
    testing::internal::CaptureStderr();
    RemoveConfig();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("No se pudo guardar"), std::string::npos);
    EXPECT_EQ(m_boxes.boxes, 0);
}

} // namespace
