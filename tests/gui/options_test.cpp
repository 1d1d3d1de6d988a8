/*
 * Tests the options dialog, the about box and the build stamp, all reached through the main
 * window's user commands. RunOptions sends the configuration command after registering a callback
 * with WhileNextDialogRuns, so the callback runs while the modal dialog is open and must end it.
 * Inside the callback, Rows rebuilds the option rows from the children of the dialog's "groupBox",
 * and Tick changes a box the way a click does. IniAfterExit closes the frame, reads tarvela.ini
 * from the working directory and then installs a config again, so each test can check the exact
 * ini text that leaving the program wrote.
 */
#include "dlgabout.h"
#include "ids.h"
#include "mainwindow.h"
#include "settings/appconfig.h"

#include <wx/bmpbuttn.h>
#include <wx/checkbox.h>
#include <wx/config.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/regex.h>
#include <wx/stattext.h>

namespace {

// One option as the user sees it: the box and the row under it.
struct Row
{
    // The option's box; the three members below come from the controls that follow it among the
    // group box's children.
    wxCheckBox* check = nullptr;
    wxStaticText* label = nullptr;
    wxTextCtrl* text = nullptr;
    // Stays null for a row that has no browse button, as the telephone row does.
    wxBitmapButton* browse = nullptr;

    // A row without a browse button is judged only by its label and its text.
    bool RowEnabled() const
    {
        return label->IsEnabled() && text->IsEnabled() && (!browse || browse->IsEnabled());
    }
    // Not the negation of RowEnabled: a row that is only partly enabled fails both checks.
    bool RowDisabled() const
    {
        return !label->IsEnabled() && !text->IsEnabled() && (!browse || !browse->IsEnabled());
    }
};

// Indices into the vector that Rows returns, in the dialog's top-to-bottom order; ROWS is their
// count, six, and RunOptions checks that count before any test indexes the rows.
enum
{
    AUTOCON,
    RETRIEVE,
    SAVEP,
    LOADP,
    DUMP,
    TLF,
    ROWS
};

// The options in the order the dialog shows them, top to bottom.
std::vector<Row> Rows(wxDialog& dialog)
{
    std::vector<Row> rows;
    // With no such window the result is empty, so RunOptions reports a size mismatch and cancels
    // the dialog.
    wxWindow* box = dialog.FindWindowByName("groupBox", &dialog);
    if (!box)
        return rows;
    // Relies on the children being listed in creation order: each checkbox opens a new row, and
    // the controls after it fill that row until the next checkbox; a later control of the same
    // kind replaces an earlier one.
    for (wxWindow* child : box->GetChildren()) {
        if (wxCheckBox* check = dynamic_cast<wxCheckBox*>(child)) {
            rows.emplace_back();
            rows.back().check = check;
        } else if (rows.empty()) {
            continue;
        } else if (wxBitmapButton* button = dynamic_cast<wxBitmapButton*>(child)) {
            rows.back().browse = button;
        } else if (wxStaticText* label = dynamic_cast<wxStaticText*>(child)) {
            rows.back().label = label;
        } else if (wxTextCtrl* text = dynamic_cast<wxTextCtrl*>(child)) {
            rows.back().text = text;
        }
    }
    return rows;
}

void Click(wxWindow& dialog, int id)
{
    // Looks the control up by id among the dialog's windows and hands it to the harness's window
    // overload of Click.
    Click(dialog.FindWindow(id));
}

void Tick(wxCheckBox* check, bool on)
{
    // SetValue alone sends no event, so a checkbox event is built and processed to run the
    // dialog's own handler; SetInt carries the new state as a click would.
    check->SetValue(on);
    wxCommandEvent click(wxEVT_CHECKBOX, check->GetId());
    click.SetInt(on);
    click.SetEventObject(check);
    check->GetEventHandler()->ProcessEvent(click);
}

// Returns the section from its header through the newline before the next header, or to the end of
// the text for the last section, and an empty string when the header is absent. For
// "[a]\nx=1\n[b]\n" and name "a": start is 0, end is 7, so the length is 8 and the result is
// "[a]\nx=1\n". Only headers followed by a plain "\n" are found.
std::string IniSection(const std::string& ini, const std::string& name)
{
    const size_t start = ini.find("[" + name + "]\n");
    if (start == std::string::npos)
        return std::string();
    size_t end = ini.find("\n[", start);
    return ini.substr(start, end == std::string::npos ? std::string::npos : end + 1 - start);
}

class Options : public MainWindow
{
protected:
    // Opens the options dialog from the menu; act runs inside it and ends it.
    void RunOptions(const std::function<void(wxDialog&, std::vector<Row>&)>& act)
    {
        // The dialog needs the frame, so a test that has not opened one gets one here.
        if (!m_frame)
            Open();
        WhileNextDialogRuns([act](wxDialog& dialog) {
            std::vector<Row> rows = Rows(dialog);
            EXPECT_EQ(rows.size(), size_t(ROWS));
            // A dialog with the wrong number of rows is cancelled, so the modal loop still ends
            // and the test can go on.
            if (rows.size() == ROWS)
                act(dialog, rows);
            else
                Click(dialog, wxID_CANCEL);
        });
        // The command has to be enabled and must run, otherwise the registered callback would
        // never be reached.
        ASSERT_TRUE(UserCommand(ID_CONFIG_APLICACION));
    }

    // Ends the program and gives the ini file it wrote.
    std::string IniAfterExit()
    {
        // Destroying the frame is the step this test relies on to write the settings out.
        Close();
        RemoveConfig();
        // The ini file is read by a relative name, so it comes from the working directory.
        const std::string ini = FileText("tarvela.ini");
        // A config is installed again on the file in m_folder, so later steps in the same test
        // read and write a config.
        InstallConfig(wxFileName(m_folder, "tarvela.ini").GetFullPath());
        return ini;
    }
};

TEST_F(Options, FirstStartShowsTheDefaultsAndLeavingWithoutAceptarStoresNothing)
{
    // Runs once for each way of leaving without Aceptar: the Cancelar button, then the window's
    // close box.
    for (bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox ? "close box" : "Cancelar");
        RunOptions([closeBox](wxDialog& dialog, std::vector<Row>& rows) {
            EXPECT_EQ(dialog.GetTitle(), "Configuracion");
            // Defaults on a first start: only automatic connection is ticked, and every other row
            // is unticked, empty and disabled.
            EXPECT_TRUE(rows[AUTOCON].check->GetValue());
            for (int i = RETRIEVE; i < ROWS; ++i) {
                EXPECT_FALSE(rows[i].check->GetValue()) << i;
                EXPECT_TRUE(rows[i].text->IsEmpty()) << i;
                EXPECT_TRUE(rows[i].RowDisabled()) << i;
            }
            EXPECT_EQ(rows[TLF].label->GetLabel(), L"Teléfono:");
            // The telephone row is a plain text field, with no file to browse for.
            EXPECT_EQ(rows[TLF].browse, nullptr);

            // Each box enables its own row only, and keeps its text when unticked.
            Tick(rows[DUMP].check, true);
            for (int i = RETRIEVE; i < ROWS; ++i)
                EXPECT_EQ(rows[i].RowEnabled(), i == DUMP) << i;
            rows[DUMP].text->ChangeValue("volcado.txt");
            Tick(rows[DUMP].check, false);
            EXPECT_TRUE(rows[DUMP].RowDisabled());
            EXPECT_EQ(rows[DUMP].text->GetValue(), "volcado.txt");
            Tick(rows[TLF].check, true);
            EXPECT_TRUE(rows[TLF].RowEnabled());
            // Unticking automatic connection must leave the file rows as they were, so RETRIEVE to
            // DUMP are checked still disabled; TLF is left out because it was ticked above.
            Tick(rows[AUTOCON].check, false);
            for (int i = RETRIEVE; i < TLF; ++i)
                EXPECT_TRUE(rows[i].RowDisabled()) << i;

            if (closeBox)
                dialog.Close();
            else
                Click(dialog, wxID_CANCEL);
        });
        // An empty section means nothing was written, whether the dialog left by Cancelar or by
        // the close box.
        EXPECT_EQ(IniSection(IniAfterExit(), "console_settings"), "");
    }
}

TEST_F(Options, AceptarStoresEveryKeyInItsOrder)
{
    // The accent and the space check how the path is encoded and escaped in the ini file.
    const wxString data = L"/datos/estación norte.dat";
    RunOptions([&](wxDialog& dialog, std::vector<Row>& rows) {
        Tick(rows[AUTOCON].check, false);
        Tick(rows[RETRIEVE].check, true);
        rows[RETRIEVE].text->ChangeValue(data);
        rows[LOADP].text->ChangeValue("programa.bin"); // kept, although its box is off
        Tick(rows[TLF].check, true);
        rows[TLF].text->ChangeValue("+34600111222");
        Click(dialog, ID_ACEPTAR);
    });
    // The frame gives a default file only for a ticked row: RETRIEVE returns its path, while LOADP
    // returns nothing even though its text was filled.
    EXPECT_EQ(m_frame->GetDefaultFile(FILE_RETRIEVE), data);
    EXPECT_EQ(m_frame->GetDefaultFile(FILE_LOADP), "");
    // The six flags come first in row order, then the files in the order loadp, savep, retrieve,
    // dump, then the telephone; the accented letter is written as the single byte 0xF3, not as
    // UTF-8.
    EXPECT_EQ(IniSection(IniAfterExit(), "console_settings"),
              "[console_settings]\n"
              "autocon=0\n"
              "def_retrieve=1\n"
              "def_savep=0\n"
              "def_loadp=0\n"
              "def_dump=0\n"
              "def_tlf=1\n"
              "loadp_file=programa.bin\n"
              "savep_file=\n"
              "retrieve_file=/datos/estaci\xF3n norte.dat\n"
              "dump_file=\n"
              "tlf=+34600111222\n");

    // The next opening shows what was stored.
    RunOptions([&](wxDialog& dialog, std::vector<Row>& rows) {
        // Reopening loads the stored state: LOADP keeps its text, but its row stays disabled
        // because its box was stored off.
        EXPECT_FALSE(rows[AUTOCON].check->GetValue());
        EXPECT_TRUE(rows[RETRIEVE].check->GetValue());
        EXPECT_TRUE(rows[RETRIEVE].RowEnabled());
        EXPECT_EQ(rows[RETRIEVE].text->GetValue(), data);
        EXPECT_TRUE(rows[LOADP].RowDisabled());
        EXPECT_EQ(rows[LOADP].text->GetValue(), "programa.bin");
        EXPECT_EQ(rows[TLF].text->GetValue(), "+34600111222");
        Click(dialog, wxID_CANCEL);
    });
}

TEST_F(Options, IniTextRoundTripsExactly)
{
    // Each value tests a quirk of the ini format: a non-ASCII byte, a double space, doubled
    // backslashes, a '#' in the value, and a quoted value with a leading space.
    const std::string section = "[console_settings]\n"
                                "autocon=1\n"
                                "def_retrieve=0\n"
                                "def_savep=1\n"
                                "def_loadp=1\n"
                                "def_dump=0\n"
                                "def_tlf=1\n"
                                "loadp_file=$HOME/programas/\xE1rbol.bin\n"
                                "savep_file=/tmp/dos  espacios.bin\n"
                                "retrieve_file=C:\\\\datos\\\\estacion.dat\n"
                                "dump_file=volcado #1.txt\n"
                                "tlf=\" 600111222\"\n";
    // The file is written byte for byte and only then installed as the config, so the program
    // reads exactly this text.
    RemoveConfig();
    std::ofstream("tarvela.ini", std::ios::binary) << section;
    InstallConfig(wxFileName(m_folder, "tarvela.ini").GetFullPath());

    RunOptions([](wxDialog& dialog, std::vector<Row>& rows) {
        // On reading, the byte 0xF3 becomes the accented letter, the doubled backslashes become
        // single ones, and the quotes are dropped while the leading space is kept.
        EXPECT_EQ(rows[LOADP].text->GetValue(), L"$HOME/programas/árbol.bin");
        EXPECT_EQ(rows[RETRIEVE].text->GetValue(), "C:\\datos\\estacion.dat");
        EXPECT_EQ(rows[TLF].text->GetValue(), " 600111222");
        Click(dialog, ID_ACEPTAR);
    });
    // Saving with Aceptar must give back the same bytes, escapes and quotes included.
    EXPECT_EQ(IniSection(IniAfterExit(), "console_settings"), section);
}

TEST_F(Options, BrowseStartsAtTheRowsFileAndKeepsItOnCancel)
{
    struct Case
    {
        int row;
        int button;
        const char* filter;
        bool written; // every transfer writes over the file: choosing one that exists is asked
    } cases[] = {
        {RETRIEVE, ID_BROWSE_RETRIEVE, "Archivo DAT (*.dat)|*.dat|Archivo de Texto (*.txt)|*.txt",
         true},
        {SAVEP, ID_BROWSE_SAVEP, "Archivo BIN (*.bin)|*.bin", true},
        {LOADP, ID_BROWSE_LOADP, "Archivo BIN (*.bin)|*.bin", false},
        {DUMP, ID_BROWSE_DUMP, "Archivo DAT (*.dat)|*.dat|Archivo de Texto (*.txt)|*.txt", true},
    };
    // A real subfolder makes the file dialog's directory something the test can check apart from
    // the file name.
    const wxString folder = wxFileName(m_folder, "sub").GetFullPath();
    ASSERT_TRUE(wxFileName::Mkdir(folder));
    const wxString chosen = wxFileName(m_folder, "elegido.bin").GetFullPath();
    RunOptions([&](wxDialog& dialog, std::vector<Row>& rows) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.button);
            Row& row = rows[c.row];
            Tick(row.check, true);
            row.text->ChangeValue(folder + "/actual.ext");
            // Scripts the answer of the next file dialog: OK with the chosen path.
            AnswerNextFileDialog(wxID_OK, chosen);
            Click(dialog, c.button);
            const FileDialogSeen seen = LastFileDialog();
            EXPECT_EQ(seen.title, "Selecciona un fichero");
            EXPECT_EQ(seen.wildcard, c.filter);
            // The row's text is split into the dialog's starting directory and file name.
            EXPECT_EQ(seen.directory, folder);
            EXPECT_EQ(seen.filename, "actual.ext");
            // Every browse button opens a save dialog, including the one for the program file that
            // is only read.
            EXPECT_TRUE(seen.style & wxFD_SAVE);
            // Only the rows whose file gets overwritten ask before replacing an existing file.
            EXPECT_EQ((seen.style & wxFD_OVERWRITE_PROMPT) != 0, c.written);
            EXPECT_EQ(row.text->GetValue(), chosen);

            // A cancelled dialog leaves the path chosen just before.
            AnswerNextFileDialog(wxID_CANCEL);
            Click(dialog, c.button);
            EXPECT_EQ(row.text->GetValue(), chosen);
        }
        // An empty row starts nowhere in particular.
        rows[DUMP].text->ChangeValue(wxString());
        AnswerNextFileDialog(wxID_CANCEL);
        Click(dialog, ID_BROWSE_DUMP);
        EXPECT_EQ(LastFileDialog().directory, "");
        EXPECT_EQ(LastFileDialog().filename, "");
        EXPECT_EQ(rows[DUMP].text->GetValue(), "");
        SaveScreenshot(&dialog, "options-dialog");
        Click(dialog, wxID_CANCEL);
    });
    // Browsing changes only the dialog's fields, so cancelling at the end still stores nothing.
    EXPECT_EQ(IniSection(IniAfterExit(), "console_settings"), "");
}

// BuildStamp turns a compiler date of the form "Mmm dd yyyy", with the day padded by a space, into
// yyyymmdd: "Jun  5 2016" gives "20160605".
TEST_F(Options, BuildStampFromTheCompilerDate)
{
    struct Case
    {
        const char* date;
        const char* stamp;
    } cases[] = {
        {"Jun  5 2016", "20160605"},
        {"Dec 31 1999", "19991231"},
        {"Jan  1 2030", "20300101"},
        {"Sep 17 2026", "20260917"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BuildStamp(c.date), c.stamp) << c.date;
}

TEST_F(Options, AboutShowsTheVersionAndTheBuildStamp)
{
    Open();
    WhileNextDialogRuns([](wxDialog& dialog) {
        EXPECT_EQ(dialog.GetTitle(), "Acerca de...");
        wxArrayString labels;
        // Collects the labels of every static text in the about box, in the order the harness
        // returns them.
        for (wxStaticText* text : Controls<wxStaticText>(&dialog))
            labels.push_back(text->GetLabel());
        EXPECT_NE(labels.Index("Tarvela Datalogger 1.6.0"), wxNOT_FOUND);
        // The stamp follows its label.
        const int build = labels.Index("Build:");
        const wxString shown = build != wxNOT_FOUND && build + 1 < int(labels.size())
                                   ? labels[build + 1] : wxString();
        // Accepts years 2000 to 2099, months 01 to 12 and days 01 to 31, with no check of the day
        // against the month.
        wxRegEx stamp("^20[0-9]{2}(0[1-9]|1[0-2])(0[1-9]|[12][0-9]|3[01])$");
        EXPECT_TRUE(stamp.Matches(shown)) << shown;
        SaveScreenshot(&dialog, "about-box");
        Click(dialog, wxID_OK);
    });
    ASSERT_TRUE(UserCommand(ID_ACERCA_DE));
}

} // namespace
