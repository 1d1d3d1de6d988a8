#include "appconfig.h"
#include "boxcounter.h"
#include "inifile.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <stdlib.h>
#include <sys/stat.h>
#include <wx/config.h>
#include <wx/filename.h>
#include <wx/log.h>

namespace {

TEST(IniText, KeepsSettingsAndDropsWhatIsNone)
{
    struct Case
    {
        std::string text, clean;
        int dropped;
    } cases[] = {
        {"[MainFrame]\r\nwidth=640\r\n; nota\r\n\r\n", "[MainFrame]\nwidth=640\n; nota\n\n", 0},
        {"basura\n[MainFrame]\nwidth=640\n=sin clave\n[sin cierre\nheight\n", "[MainFrame]\nwidth=640\n", 4},
        {"[A] resto\n[]\nclave\\ con = valor\n", "clave\\ con = valor\n", 2},
        // A key given twice: the last one counts, as the configuration would read it.
        {"[A]\nk=1\nk=2\n[B]\nk=3\n", "[A]\nk=2\n[B]\nk=3\n", 1},
        {std::string("[A]\nk\0x=1\nj=2", 13), "[A]\nj=2\n", 1},
        {"", "", 0},
    };
    for (const Case& c : cases) {
        int dropped = -1;
        EXPECT_EQ(CleanIniText(c.text, &dropped), c.clean) << c.text;
        EXPECT_EQ(dropped, c.dropped) << c.text;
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

TEST_F(SettingsFile, GarbageIsSaidOnceAndNeverWrittenBack)
{
    Put("\x01\x02 basura\n[MainFrame]\nwidth=640\n=sin clave\n");
    const wxString notes = InstallConfig(m_path);
    EXPECT_NE(notes.Find(L"2 líneas no válidas"), wxNOT_FOUND) << notes;
    EXPECT_EQ(Width(), 640);
    wxConfigBase::Get()->Write("MainFrame/height", 480L);
    RemoveConfig();
    EXPECT_EQ(Text(), "[MainFrame]\nwidth=640\nheight=480\n");
    EXPECT_EQ(m_boxes.boxes, 0);
}

// A line longer than 64 KiB is no setting: it is refused with the lines that cannot be read,
// without an error box, and the settings around it are read.
TEST_F(SettingsFile, ALineLongerThan64KiBIsRefusedAndSaid)
{
    Put("[MainFrame]\nwidth=640\nlarga=" + std::string(64 * 1024, 'x') + "\nheight=480\n");
    const wxString notes = InstallConfig(m_path);
    EXPECT_NE(notes.Find(L"1 líneas no válidas"), wxNOT_FOUND) << notes;
    EXPECT_EQ(Width(), 640);
    EXPECT_EQ(wxConfigBase::Get()->ReadLong("MainFrame/height", -1), 480);
    EXPECT_FALSE(wxConfigBase::Get()->HasEntry("MainFrame/larga"));
    RemoveConfig();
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
