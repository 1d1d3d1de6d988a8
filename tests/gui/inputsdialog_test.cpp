/*
 * Tests of the inputs dialog opened by ID_VER_SENSORES against a simulated station of either
 * family. The dialog names the station's inputs through a mask file, leaves some out, formats
 * their values, keeps reading them, and ends correctly when closed during a reading or when a
 * reading fails. PrepareFolder writes the mask file and SetInputs fills the station model. Each
 * test arms its checks with WhileNextDialogRuns, then issues the command that opens the dialog,
 * then checks LastDialogResult.
 */
#include "ids.h"
#include "stationdialogs.h"

#include <fstream>
#include <wx/listctrl.h>

namespace {

typedef std::vector<std::vector<wxString>> Rows;

// Reads the first three columns of every row, the three the dialog shows.
Rows TableOf(wxListCtrl* list)
{
    Rows rows;
    for (long r = 0; r < list->GetItemCount(); ++r)
        rows.push_back({list->GetItemText(r, 0), list->GetItemText(r, 1), list->GetItemText(r, 2)});
    return rows;
}

class InputsDialog : public StationDialogTest, public ::testing::WithParamInterface<int>
{
protected:
    // Mask files are 8-bit Windows-1252 text, like the names the stations send.
    void PrepareFolder() override
    {
        // Written in binary mode so the bytes and the \r\n line ends reach the file unchanged. In
        // the expected table, no leading & shows in a name, and "Viento" (mask "&_oculto") is not
        // listed.
        std::ofstream("estacion.tdr", std::ios::binary)
            << "; Mascaras de la estacion\r\n"
               ";Temperatura aire;&Temp. aire \xB0" "C;\r\n"
               ";Precipitaci\xF3n;&Lluvia;\r\n"
               ";Viento;&_oculto;\r\n";
    }

    void SetInputs()
    {
        WithModel([](auto& m, SimStation&) {
            // Six inputs, but only four rows are expected: "_aux" and "Viento" are left out.
            // Inputs with no mask keep their station names, a missing value shows as "---", and
            // values take two decimals, e.g. 3.456 becomes "3.46" and -0.5 becomes "-0.50".
            m.inputs = {
                {"_aux", "x", 1.0f},
                {"Temperatura aire", "C", 12.5f},
                {"Radiacion solar", "W/m2", std::nullopt},
                {"Precipitaci\xF3n", "mm", 3.456f},
                {"Viento", "m/s", 2.0f},
                {"Humedad relativa", "%", -0.5f},
            };
        });
    }

    // Counts the INPUTVAL requests the station has heard; a growing count means the dialog is
    // still reading.
    size_t ValueReadings() { return Heard("INPUTVAL").size(); }
};

TEST_P(InputsDialog, ShowsTheInputsThroughTheMasksAndRefreshesTheirValues)
{
    ASSERT_TRUE(Connect(GetParam()));
    SetInputs();
    WhileNextDialogRuns([this](wxDialog& d) {
        EXPECT_EQ(d.GetTitle(), "Estados de las entradas");
        EXPECT_EQ(d.GetId(), 1234);
        EXPECT_EQ(d.GetClientSize(), wxSize(400, 500));
        wxListCtrl* list = NthControl<wxListCtrl>(&d, 0);
        ASSERT_NE(list, nullptr);
        for (int col = 0; col < 3; ++col) {
            wxListItem header;
            header.SetMask(wxLIST_MASK_TEXT);
            ASSERT_TRUE(list->GetColumn(col, header));
            EXPECT_EQ(header.GetText(), (std::vector<wxString>{"Nombre", "Valor", "Unidad"}[col]));
        }
        // The rows can appear before their values, so the wait also needs a first value.
        ASSERT_TRUE(WaitFor([&] { return list->GetItemCount() == 4 && !list->GetItemText(0, 1).empty(); }));
        EXPECT_EQ(TableOf(list), (Rows{{wxString(L"Temp. aire \u00B0C"), "12.50", "C"},
                                       {"Radiacion solar", "---", "W/m2"},
                                       {"Lluvia", "3.46", "mm"},
                                       {"Humedad relativa", "-0.50", "%"}}));
        SaveScreenshot(&d, wxString("inputs-") + (GetParam() == EQUIPO_SELVIO ? "selvio" : "orvane"));

        // The values are read again and again while the dialog is open.
        WithModel([](auto& m, SimStation&) { m.inputs[1].value = 20.25f; });
        // inputs[1] is "Temperatura aire", the first row shown, so the model change must show up
        // in row 0.
        EXPECT_TRUE(WaitFor([&] { return list->GetItemText(0, 1) == "20.25"; }));
        const size_t readings = ValueReadings();
        // More than two further readings prove that the reading repeats rather than running once.
        EXPECT_TRUE(WaitFor([&] { return ValueReadings() > readings + 2; }));
        Click(Button(d, ID_SALIR));
    });
    Command(ID_VER_SENSORES);
    EXPECT_EQ(LastDialogResult(), 0);
    EXPECT_TRUE(m_frame->Messages().EndsWith("Ver sensores\n")) << m_frame->Messages();
}

INSTANTIATE_TEST_SUITE_P(Families, InputsDialog, ::testing::Values(EQUIPO_SELVIO, EQUIPO_ORVANE),
                         FamilyName);

// A fixture of its own name lets these plain TEST_F tests reuse the parameterized fixture's setup.
class InputsDialogPolling : public InputsDialog
{
};

TEST_F(InputsDialogPolling, UnitsMissingFromTheAnswerAreEmptyCells)
{
    ASSERT_TRUE(Connect(EQUIPO_SELVIO));
    SetInputs();
    // The unit answer lists only "x" and "C", for the first two inputs: "_aux" (hidden) and
    // "Temperatura aire". Every later row gets an empty unit cell.
    WithFaults([](StationFaults& f) { f.replies["INPUTUNIT"] = std::string("x\r\nC"); });
    WhileNextDialogRuns([](wxDialog& d) {
        wxListCtrl* list = NthControl<wxListCtrl>(&d, 0);
        ASSERT_TRUE(WaitFor([&] { return list->GetItemCount() == 4 && !list->GetItemText(0, 1).empty(); }));
        EXPECT_EQ(TableOf(list), (Rows{{wxString(L"Temp. aire \u00B0C"), "12.50", "C"},
                                       {"Radiacion solar", "---", ""},
                                       {"Lluvia", "3.46", ""},
                                       {"Humedad relativa", "-0.50", ""}}));
        Click(Button(d, ID_SALIR));
    });
    Command(ID_VER_SENSORES);
    EXPECT_EQ(LastDialogResult(), 0);
}

// "&Salir" or the close box while a reading runs: the dialog ends when its answer has come, and
// nothing more is asked of the station.
TEST_F(InputsDialogPolling, ClosedMidPollEndsOnceTheReadingHasAnswered)
{
    ASSERT_TRUE(Connect(EQUIPO_ORVANE));
    // One pass leaves by the "&Salir" button and one by the close box.
    for (const bool closeBox : {false, true}) {
        WhileNextDialogRuns([&](wxDialog& d) {
            wxListCtrl* list = NthControl<wxListCtrl>(&d, 0);
            ASSERT_TRUE(WaitFor([&] { return list->GetItemCount() > 0 && !list->GetItemText(0, 1).empty(); }));
            // A 300 ms answer delay, so that after RunEvents(100) a reading is still in flight
            // when the dialog is closed.
            WithFaults([](StationFaults& f) { f.latency = SimMs(300); });
            RunEvents(100);
            if (closeBox)
                d.Close();
            else
                Click(Button(d, ID_SALIR));
            // Still modal right after the close, because the dialog waits for the reading's
            // answer.
            EXPECT_TRUE(d.IsModal());
        });
        Command(ID_VER_SENSORES);
        EXPECT_EQ(LastDialogResult(), 0);
        WithFaults([](StationFaults& f) { f.latency = 0; });
        // With the delay gone, 400 ms with no new INPUTVAL proves that the reading stopped, and
        // CheckConnection shows the link survived.
        const size_t readings = ValueReadings();
        RunEvents(400);
        EXPECT_EQ(ValueReadings(), readings);
        EXPECT_TRUE(m_frame->CheckConnection());
    }
}

// The window is slow to take the answers, so the worker goes idle between readings: the window
// leaves the link to the readings, which go on right.
TEST_F(InputsDialogPolling, ASlowWindowLeavesTheLinkToTheReadings)
{
    ASSERT_TRUE(Connect(EQUIPO_SELVIO));
    SetInputs();
    WhileNextDialogRuns([](wxDialog& d) {
        wxListCtrl* list = NthControl<wxListCtrl>(&d, 0);
        // About 1.5 s during which the window handles events only briefly, so the worker sits idle
        // between readings.
        for (int i = 0; i < 6; ++i) {
            wxMilliSleep(250);
            RunEvents(30);
        }
        ASSERT_TRUE(WaitFor([&] { return list->GetItemCount() == 4 && !list->GetItemText(0, 1).empty(); }));
        EXPECT_EQ(list->GetItemText(2, 1), "3.46");
        EXPECT_TRUE(d.IsModal());
        Click(Button(d, ID_SALIR));
    });
    Command(ID_VER_SENSORES);
    EXPECT_EQ(LastDialogResult(), 0);
    EXPECT_TRUE(m_frame->CheckConnection());
    EXPECT_FALSE(m_frame->Messages().Contains("Error")) << m_frame->Messages();
}

TEST_F(InputsDialogPolling, AFailedOrRefusedReadingEndsWithAnError)
{
    ASSERT_TRUE(Connect(EQUIPO_ORVANE));
    WhileNextDialogRuns([this](wxDialog& d) {
        wxListCtrl* list = NthControl<wxListCtrl>(&d, 0);
        ASSERT_TRUE(WaitFor([&] { return list->GetItemCount() > 0 && !list->GetItemText(0, 1).empty(); }));
        // The station stops answering after what it has sent so far; the dialog must end with
        // result 1, and the connection drops.
        m_link->Server().With([](SimStation& s) { s.Faults().dropAfter = s.Sent(); });
    });
    Command(ID_VER_SENSORES);
    EXPECT_EQ(LastDialogResult(), 1);
    EXPECT_TRUE(WaitFor([this] { return !m_frame->CheckConnection(); }));

    ASSERT_TRUE(Connect(EQUIPO_ORVANE));
    // With the worker gone, the reading is refused and the dialog again ends with result 1.
    m_frame->LoseWorker();
    Command(ID_VER_SENSORES);
    EXPECT_EQ(LastDialogResult(), 1);
}

} // namespace
