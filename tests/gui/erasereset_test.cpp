// "&Borrar Datos" and "&Reset de Programa", through the menus against simulated stations: the
// question they ask first, and how the station's answer reads in the message log.
#include "ids.h"
#include "stationdialogs.h"

#include <functional>
#include <wx/uiaction.h>

namespace {

struct Destructive
{
    int command;
    const char* title;
    const char* line; // what the station receives
};

const Destructive kCommands[] = {
    {ID_BORRAR_DATOS, "Borrar Datos", "ERASE"},
    {ID_RESET_PROGRAMA, "Reset de Programa", "RESET"},
};

class EraseAndReset : public StationDialogTest, public ::testing::WithParamInterface<int>
{
protected:
    size_t TimesHeard(const std::string& line) { return Heard(line).size(); }

    // The log has had exactly text added since the last command began.
    bool LoggedSince(const wxString& text) { return m_frame->Messages().substr(m_logged) == text; }

    void Command(int id)
    {
        m_logged = m_frame->Messages().size();
        StationDialogTest::Command(id);
    }

    size_t m_logged = 0;
};

// A key from the keyboard itself, once the question has it.
std::function<void(wxDialog&)> Press(int key)
{
    return [key](wxDialog& d) {
        ASSERT_TRUE(WaitFor([&d] { return wxWindow::FindFocus() == d.FindWindow(wxID_NO); }));
        wxUIActionSimulator().Char(key);
    };
}

TEST_P(EraseAndReset, TheQuestionAnsweredNoSendsNothing)
{
    ASSERT_TRUE(Connect(GetParam()));
    const struct
    {
        const char* name;
        std::function<void(wxDialog&)> answer;
    } noes[] = {
        {"Return", Press(WXK_RETURN)},
        {"Escape", Press(WXK_ESCAPE)},
        {"the close box", [](wxDialog& d) { d.Close(); }},
        {"No", [](wxDialog& d) { Click(d.FindWindow(wxID_NO)); }},
    };
    for (const Destructive& c : kCommands) {
        for (const auto& no : noes) {
            SCOPED_TRACE(std::string(c.title) + ", " + no.name);
            const wxString before = m_frame->Messages();
            WhileNextDialogRuns([&](wxDialog& d) {
                // What the technician reads: the command's name, "Sí" and "No", "No" the default.
                EXPECT_EQ(d.GetTitle(), c.title);
                wxWindow* yes = d.FindWindow(wxID_YES);
                wxWindow* noButton = d.FindWindow(wxID_NO);
                ASSERT_NE(yes, nullptr);
                ASSERT_NE(noButton, nullptr);
                EXPECT_EQ(yes->GetLabel(), L"&Sí");
                EXPECT_EQ(noButton->GetLabel(), "&No");
                EXPECT_EQ(d.GetDefaultItem(), noButton);
                no.answer(d);
            });
            Command(c.command);
            EXPECT_EQ(LastDialogResult(), wxID_NO);
            RunEvents(200);
            EXPECT_EQ(TimesHeard(c.line), 0u);
            EXPECT_EQ(m_frame->Messages(), before);
        }
    }
}

TEST_P(EraseAndReset, TheQuestionAnsweredSiSendsTheCommand)
{
    ASSERT_TRUE(Connect(GetParam()));
    WithModel([](auto& m, SimStation&) { EXPECT_FALSE(m.records.empty()); });
    for (const Destructive& c : kCommands) {
        SCOPED_TRACE(c.title);
        AnswerNextQuestion(wxID_YES);
        Command(c.command);
        EXPECT_EQ(LastDialogResult(), wxID_YES);
        ASSERT_TRUE(WaitFor([&] { return LoggedSince("Ok\n\n"); })) << m_frame->Messages();
        EXPECT_EQ(TimesHeard(c.line), 1u);
    }
    WithModel([](auto& m, SimStation&) { EXPECT_TRUE(m.records.empty()); });
}

// The station refuses the command: the log says "Error" in red, never "Ok".
TEST_P(EraseAndReset, ACommandTheStationRefusesIsLoggedAsAFailure)
{
    ASSERT_TRUE(Connect(GetParam()));
    for (const Destructive& c : kCommands) {
        SCOPED_TRACE(c.title);
        WithFaults([&c](StationFaults& f) { f.refusals[c.line] = std::string("ERROR"); });
        AnswerNextQuestion(wxID_YES);
        Command(c.command);
        ASSERT_TRUE(WaitFor([&] { return LoggedSince("Error\n\n"); })) << m_frame->Messages();
        RunEvents(200);
        EXPECT_TRUE(LoggedSince("Error\n\n")) << "no Ok follows";
        EXPECT_EQ(TimesHeard(c.line), 1u);
    }
    EXPECT_EQ(m_frame->LogColour("Error"), wxColour(255, 0, 0));
    WithModel([](auto& m, SimStation&) { EXPECT_FALSE(m.records.empty()); });
}

INSTANTIATE_TEST_SUITE_P(Families, EraseAndReset, ::testing::Values(EQUIPO_SELVIO, EQUIPO_ORVANE), FamilyName);

} // namespace
