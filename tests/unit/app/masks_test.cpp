/*
 * Tests mask files. ParseMaskLine splits one line into a key and a shown name. ImportMasks writes
 * the masks of every .tdr file in a folder into the current group of a wxFileConfig, and returns a
 * note about refused lines. MaskedName looks a name up in that group. MaskFiles gives each test a
 * fresh temporary folder, removed afterwards, and Put writes raw bytes into it.
 */
#include "settings/masks.h"

#include "streams/cp1252.h"

#include <fstream>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/sstream.h>

namespace {

// A line must start with ';', hold a key before the first ";&", and end with ';'. A further ";&"
// in the value comes out as "&", so ";A;&B;&C;" gives "B&C". Keys that are empty, hold '/', or
// have anything before the first ';' are refused.
TEST(MaskLine, Cases)
{
    struct Case
    {
        const char* line;
        bool ok;
        const char* key;
        const char* value;
    } cases[] = {
        {";T1;&Temperatura;", true, "T1", "Temperatura"},
        {";A;&B;&C;", true, "A", "B&C"},
        {";T1;&;", true, "T1", ""},
        {"T1;&Temperatura;", false, "", ""},
        {";T1;Temperatura;", false, "", ""},
        {";T1;&Temperatura", false, "", ""},
        {" ;T1;&Temperatura;", false, "", ""},
        {";;&Vacia;", false, "", ""},  // empty key
        {";&X;&Y;", false, "", ""},    // the first ";&" leaves no key
        {";a/b;&Barra;", false, "", ""}, // would name another setting
        {";;&;", false, "", ""},
        {";&;", false, "", ""},
        {"", false, "", ""},
    };
    for (const Case& c : cases) {
        std::string key, value;
        EXPECT_EQ(ParseMaskLine(c.line, &key, &value), c.ok) << c.line;
        if (c.ok) {
            EXPECT_EQ(key, c.key) << c.line;
            EXPECT_EQ(value, c.value) << c.line;
            // The same key with a NUL byte in it cannot be stored whole.
            std::string withNul = c.line;
            // Index 2 is right after the key's first character, so the NUL lands in the key of
            // every accepted case.
            withNul.insert(2, 1, '\0');
            EXPECT_FALSE(ParseMaskLine(withNul, &key, &value)) << c.line;
        }
    }
}

class MaskFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/tarvela-masks-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_folder = pattern;
    }
    void TearDown() override { wxFileName::Rmdir(m_folder, wxPATH_RMDIR_RECURSIVE); }

    void Put(const char* name, const std::string& bytes)
    {
        std::ofstream(wxFileName(m_folder, name).GetFullPath().fn_str(), std::ios::binary) << bytes;
    }

    wxString m_folder;
};

// b.tdr is read after a.tdr, so its T1 replaces Primero. The extension is matched in any case, but
// not .txt or .tdrx, and the folder named carpeta.tdr is skipped. A file whose name starts with
// '.' is read, but its first line is refused because the bytes before ';' are not stripped. CR, LF
// and CR LF all end lines.
TEST_F(MaskFiles, ImportsEveryTdrFileInNameOrder)
{
    Put("b.tdr", ";T1;&Segundo;\r\n;V1;&Voltios\xE9;\r\n");
    Put("a.tdr", ";T1;&Primero;\n;H1;&Humedad;\n");
    Put(".oculto.tdr", "\xEF\xBB\xBF;BOM;&Ignorada;\r;P1;&Presion;\r");
    Put("otro.txt", ";X1;&NoTdr;\n");
    Put("C.TDR", ";R1;&Radiacion;\n");
    Put("d.Tdr", ";L1;&Lluvia;\n");
    Put("e.tdrx", ";E1;&NoTdr;\n");
    ASSERT_EQ(mkdir(wxFileName(m_folder, "carpeta.tdr").GetFullPath().fn_str(), 0700), 0);

    wxStringInputStream empty("");
    wxFileConfig config(empty);
    config.SetPath("Masks");
    ImportMasks(&config, m_folder);

    EXPECT_EQ(config.Read("T1"), "Segundo");
    EXPECT_EQ(config.Read("H1"), "Humedad");
    // Value bytes are converted from Windows-1252, so the expectation is the UTF-8 form of the
    // same text.
    EXPECT_EQ(config.Read("V1"), wxString::FromUTF8("Voltios\xC3\xA9"));
    EXPECT_EQ(config.Read("P1"), "Presion");
    EXPECT_FALSE(config.HasEntry("BOM"));
    EXPECT_FALSE(config.HasEntry("X1"));
    EXPECT_EQ(config.Read("R1"), "Radiacion");
    EXPECT_EQ(config.Read("L1"), "Lluvia");
    EXPECT_FALSE(config.HasEntry("E1"));
    EXPECT_EQ(config.GetNumberOfEntries(), 6u);
}

// Names reach the lookup through the same Windows-1252 conversion as the imported keys.
TEST_F(MaskFiles, NamesAreShownThroughTheirMasks)
{
    Put("m.tdr", ";Precipitaci\xF3n;&Lluvia;\r\n;Temp;&Temperatura \xB0" "C;\r\n;Vacia;&;\r\n");
    wxStringInputStream empty("");
    wxFileConfig config(empty);
    config.SetPath("Masks");
    ImportMasks(&config, m_folder);
    config.Write("Grupo/Dentro", "x");

    // A mask with an empty value shows the name as empty. A name with no mask, or one holding '/',
    // is shown as given. An existing subgroup name with no entry shows as empty. Lookups leave the
    // path at /Masks.
    const struct
    {
        wxString name, shown;
    } cases[] = {
        {Cp1252ToWx("Precipitaci\xF3n"), "Lluvia"},
        {"Temp", Cp1252ToWx("Temperatura \xB0" "C")},
        {"Vacia", ""},
        {"Grupo", ""}, // only a subgroup of that name
        {"Humedad", "Humedad"},
        {"Grupo/Dentro", "Grupo/Dentro"}, // never a path into another group
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MaskedName(&config, c.name), c.shown) << c.name;
    EXPECT_EQ(config.GetPath(), "/Masks");
}

// A name the configuration refuses to hold ('!' starts a name it keeps read-only) is left out
// quietly: no error pops up at start, and the other masks are imported.
TEST_F(MaskFiles, ANameTheConfigurationRefusesIsLeftOutQuietly)
{
    Put("m.tdr", ";!Temp;&Oculta;\r\n;Temp;&Temperatura;\r\n");
    wxStringInputStream empty("");
    wxFileConfig config(empty);
    config.SetPath("Masks");
    // Log messages go to a buffer during the import so any error text can be checked. The previous
    // target is then put back, and the buffer, which SetActiveTarget returns, is deleted.
    wxLogBuffer* errors = new wxLogBuffer;
    wxLog* previous = wxLog::SetActiveTarget(errors);
    ImportMasks(&config, m_folder);
    const std::string logged = errors->GetBuffer().ToStdString();
    delete wxLog::SetActiveTarget(previous);

    EXPECT_EQ(logged, "");
    EXPECT_EQ(config.Read("Temp"), "Temperatura");
    EXPECT_EQ(config.GetNumberOfEntries(), 1u);
    // The refused name has no mask, so it is shown unchanged.
    EXPECT_EQ(MaskedName(&config, "!Temp"), "!Temp");
}

// A line longer than 64 KiB is refused, whatever it holds, and said once for its file; the
// other lines and files are imported.
TEST_F(MaskFiles, ALineLongerThan64KiBIsRefusedAndSaid)
{
    // The T1 line holds a value of exactly 64 KiB, so with its markers it is over the limit and
    // refused like the 70000-byte key. a.tdr thus has two refused lines, and one note counts both.
    Put("a.tdr", ";T1;&" + std::string(64 * 1024, 'x') + ";\r\n;H1;&Humedad;\r\n;" + std::string(70000, 'k') + ";&V;\r\n");
    Put("b.tdr", ";P1;&Presion;\n");
    wxStringInputStream empty("");
    wxFileConfig config(empty);
    config.SetPath("Masks");
    const wxString notes = ImportMasks(&config, m_folder);

    EXPECT_EQ(notes, wxString::Format(L"Máscaras %s: 2 líneas de más de 64 KiB, ignoradas.",
                                      wxFileName(m_folder, "a.tdr").GetFullPath()));
    EXPECT_FALSE(config.HasEntry("T1"));
    EXPECT_EQ(config.Read("H1"), "Humedad");
    EXPECT_EQ(config.Read("P1"), "Presion");
    EXPECT_EQ(config.GetNumberOfEntries(), 2u);
    // Once a.tdr has no long line, importing again returns an empty note.
    Put("a.tdr", ";T1;&Temperatura;\r\n");
    EXPECT_EQ(ImportMasks(&config, m_folder), "");
}

TEST_F(MaskFiles, MissingFolderImportsNothing)
{
    wxStringInputStream empty("");
    wxFileConfig config(empty);
    // A missing folder leaves the configuration with no entries.
    ImportMasks(&config, wxFileName(m_folder, "no-such-folder").GetFullPath());
    EXPECT_EQ(config.GetNumberOfEntries(), 0u);
}

} // namespace
