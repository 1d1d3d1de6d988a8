/*
 * Tests the new-data cursor dialog for both families over a simulated station: reading both
 * cursors, moving the new-data cursor, refusing bad text, a station refusal, a dropped link and a
 * lost worker. Each test queues a callback with WhileNextDialogRuns that runs while the dialog is
 * modal, then issues ID_CAMBIAR_CURSOR. It then checks LastDialogResult, which is 0 after an
 * accepted move, 1 after a failure and 2 after a cancel, along with what the station heard, its
 * cursor and the log. CursorControls finds the dialog's two text fields by position and its
 * buttons by id.
 */
#include "ids.h"
#include "stationdialogs.h"
#include "transfertest.h"

namespace {

struct CursorControls
{
    // inicial is the dialog's first text control and actual its second.
    explicit CursorControls(wxDialog& d)
        : inicial(NthControl<wxTextCtrl>(&d, 0)), actual(NthControl<wxTextCtrl>(&d, 1)),
          aceptar(Button(d, ID_ACEPTAR)), cancelar(Button(d, ID_CANCELAR))
    {
    }

    // Until both cursors have been read and the buttons work again.
    bool WaitForReading()
    {
        // The second field fills only once reading ends, and Accept is enabled again then.
        return WaitFor([this] { return !actual->GetValue().empty() && aceptar->IsEnabled(); });
    }

    wxTextCtrl* inicial;
    wxTextCtrl* actual;
    wxWindow* aceptar;
    wxWindow* cancelar;
};

class CursorDialog : public StationDialogTest, public ::testing::WithParamInterface<int>
{
protected:
    // The word that reads and moves the new-data cursor.
    std::string CursorWord() const { return GetParam() == EQUIPO_SELVIO ? "USER " : "RETC "; }
    unsigned StationCursor()
    {
        // Reads the cursor straight from the station's model, apart from the dialog.
        return WithModel([](auto& m, SimStation&) { return m.cursor; });
    }
};

// The next "&Recuperar Nuevo" starts at the station's new-data cursor: the cursor moves there.
TEST_P(CursorDialog, ShowsBothCursorsAndMovesTheNewDataCursor)
{
    ASSERT_TRUE(Connect(GetParam()));
    // Selvio keeps one cursor (at record 144 of 288); Orvane counts its 144 stored records apart
    // from its cursor (at 72).
    const wxString stored = "144";
    wxString current = GetParam() == EQUIPO_SELVIO ? "144" : "72";
    // " 42" shows that a leading blank is accepted, since wxAtoi gives 42.
    for (const char* typed : {"100", " 42"}) {
        WhileNextDialogRuns([&](wxDialog& d) {
            CursorControls c(d);
            EXPECT_EQ(d.GetTitle(), "Cursor de Datos Nuevos");
            ASSERT_TRUE(c.WaitForReading());
            EXPECT_FALSE(c.inicial->IsEnabled());
            // Selvio's first field repeats the current cursor; Orvane's shows the count of stored
            // records.
            EXPECT_EQ(c.inicial->GetValue(), GetParam() == EQUIPO_SELVIO ? current : stored);
            EXPECT_EQ(c.actual->GetValue(), current);
            SaveScreenshot(&d, wxString("cursor-") + (GetParam() == EQUIPO_SELVIO ? "selvio" : "orvane"));
            c.actual->ChangeValue(typed);
            Click(c.aceptar);
            // Both buttons stay disabled while the move runs.
            EXPECT_FALSE(c.aceptar->IsEnabled());
            EXPECT_FALSE(c.cancelar->IsEnabled());
        });
        Command(ID_CAMBIAR_CURSOR);
        EXPECT_EQ(LastDialogResult(), 0);
        const unsigned moved = wxAtoi(typed);
        // The station hears the cursor word followed by the number, with the blank dropped.
        EXPECT_EQ(Heard(CursorWord()).back(), CursorWord() + std::to_string(moved));
        EXPECT_EQ(StationCursor(), moved);
        // The next round expects the dialog to show the cursor just moved to.
        current = wxString::Format("%u", moved);
    }
    EXPECT_TRUE(m_frame->Messages().EndsWith("Cursor modificado\nCursor modificado\n"));
}

TEST_P(CursorDialog, RefusesATextThatIsNoCursorAndSendsNothing)
{
    ASSERT_TRUE(Connect(GetParam()));
    const unsigned before = StationCursor();
    WhileNextDialogRuns([](wxDialog& d) {
        CursorControls c(d);
        ASSERT_TRUE(c.WaitForReading());
        // Refused texts include a negative number, trailing letters, empty text, letters, a
        // trailing blank, 4294967296 (2^32, one past the largest 32-bit unsigned value) and a
        // larger number.
        for (const char* text : {"-3", "15x", "", "abc", "42 ", "4294967296", "99999999999"}) {
            // Each refusal shows a message dialog, answered in advance.
            AnswerNextMessageDialog(wxID_OK);
            c.actual->ChangeValue(text);
            Click(c.aceptar);
            EXPECT_TRUE(c.aceptar->IsEnabled()) << text;
        }
        Click(c.cancelar);
    });
    Command(ID_CAMBIAR_CURSOR);
    EXPECT_EQ(LastDialogResult(), 2);
    EXPECT_EQ(Heard(CursorWord()).size(), 0u);
    EXPECT_EQ(StationCursor(), before);
    EXPECT_FALSE(Logged("Cursor modificado"));
}

// The next "&Recuperar Nuevo" brings the records from where the cursor was moved to.
TEST_P(CursorDialog, TheNextRetrievalOfNewDataStartsAtTheMovedCursor)
{
    ASSERT_TRUE(Connect(GetParam()));
    // What "&Recuperar Nuevo" would bring from the old cursor, to set against the new one.
    const std::string fromOldCursor = RecordsText(*m_link, false);
    WhileNextDialogRuns([](wxDialog& d) {
        CursorControls c(d);
        ASSERT_TRUE(c.WaitForReading());
        c.actual->ChangeValue("100");
        Click(c.aceptar);
    });
    Command(ID_CAMBIAR_CURSOR);
    ASSERT_EQ(LastDialogResult(), 0);
    const std::string fromNewCursor = RecordsText(*m_link, false);
    ASSERT_NE(fromNewCursor, fromOldCursor);

    const wxString target = wxFileName(m_folder, "nuevos.dat").GetFullPath();
    SetDefaultFile("def_retrieve", "retrieve_file", target);
    AnswerWatch watch;
    WhileNextDialogRuns([&watch](wxDialog& d) {
        // Waits until the station has answered at least once, with up to 20 s, before cancelling.
        ASSERT_TRUE(WaitFor([&] { return watch.answers > 0; }, 20000));
        Click(Button(d, ID_CANCELAR));
    });
    Command(ID_RECUPERAR_NUEVO);
    EXPECT_EQ(LastDialogResult(), 0);
    EXPECT_EQ(ReadFile(target), fromNewCursor);
}

// A cursor past the stored records: the station refuses it, and the log says so in red.
TEST_P(CursorDialog, ACursorTheStationRefusesIsLoggedAsAFailure)
{
    ASSERT_TRUE(Connect(GetParam()));
    const unsigned before = StationCursor();
    const size_t records = WithModel([](auto& m, SimStation&) { return m.records.size(); });
    // One past the last stored record.
    const std::string past = std::to_string(records + 1);
    WhileNextDialogRuns([&](wxDialog& d) {
        CursorControls c(d);
        ASSERT_TRUE(c.WaitForReading());
        c.actual->ChangeValue(past);
        Click(c.aceptar);
    });
    Command(ID_CAMBIAR_CURSOR);
    EXPECT_EQ(LastDialogResult(), 1);
    EXPECT_EQ(Heard(CursorWord()).back(), CursorWord() + past);
    EXPECT_EQ(StationCursor(), before);
    EXPECT_FALSE(Logged("Cursor modificado"));
    EXPECT_TRUE(m_frame->Messages().EndsWith("ERROR en cursor de datos\n")) << m_frame->Messages();
    EXPECT_EQ(m_frame->LogColour("ERROR en cursor de datos"), wxColour(255, 0, 0));
}

INSTANTIATE_TEST_SUITE_P(Families, CursorDialog, ::testing::Values(EQUIPO_SELVIO, EQUIPO_ORVANE),
                         FamilyName);

using CursorDialogFailures = StationDialogTest;

TEST_F(CursorDialogFailures, AFailedMoveEndsWithAnError)
{
    ASSERT_TRUE(Connect(EQUIPO_SELVIO));
    WhileNextDialogRuns([this](wxDialog& d) {
        CursorControls c(d);
        ASSERT_TRUE(c.WaitForReading());
        // The link drops after what the station has already sent, so the move gets no answer.
        m_link->Server().With([](SimStation& s) { s.Faults().dropAfter = s.Sent(); });
        c.actual->ChangeValue("100");
        Click(c.aceptar);
    });
    Command(ID_CAMBIAR_CURSOR);
    EXPECT_EQ(LastDialogResult(), 1);
    EXPECT_FALSE(Logged("Cursor modificado"));
    EXPECT_TRUE(Logged("ERROR en cursor de datos"));
}

TEST_F(CursorDialogFailures, ARefusedMoveLeavesTheDialogOpenAndARefusedReadingEndsIt)
{
    ASSERT_TRUE(Connect(EQUIPO_ORVANE));
    WhileNextDialogRuns([this](wxDialog& d) {
        CursorControls c(d);
        ASSERT_TRUE(c.WaitForReading());
        // Without the worker, the move never starts: the dialog stays modal with Accept enabled.
        // The next opening cannot read the cursors, so it ends with result 1 and sends no RETC.
        m_frame->LoseWorker();
        c.actual->ChangeValue("100");
        Click(c.aceptar);
        EXPECT_TRUE(d.IsModal());
        EXPECT_TRUE(c.aceptar->IsEnabled());
        Click(c.cancelar);
    });
    Command(ID_CAMBIAR_CURSOR);
    EXPECT_EQ(LastDialogResult(), 2);

    Command(ID_CAMBIAR_CURSOR);
    EXPECT_EQ(LastDialogResult(), 1);
    EXPECT_FALSE(Logged("Cursor modificado"));
    EXPECT_EQ(Heard("RETC ").size(), 0u);
}

} // namespace
