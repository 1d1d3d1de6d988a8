#include "boxcounter.h"
#include "ids.h"
#include "mainwindow.h"
#include "newestlines.h"
#include "stationlink.h"

#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <regex>
#include <unistd.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/uiaction.h>

namespace {

// Writes the head of its answer and the tail; once slow, it waits between them (until aborted,
// or 2 s at most), as a station does that goes on answering after an abort.
class SlowAnswer : public FakeDatalogger
{
public:
    void Abort() override
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_aborted = true;
        }
        m_changed.notify_all();
        FakeDatalogger::Abort();
    }
    bool ExecuteCommand(const std::string& text, OutStreamInterface* out) override
    {
        WriteText(out, "HEAD:" + text);
        if (slow) {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_inside = true;
            m_changed.wait_for(lock, std::chrono::seconds(2), [this] { return m_aborted; });
        }
        WriteText(out, "TAIL");
        return true;
    }
    bool Inside()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_inside;
    }

    std::atomic<bool> slow{false};

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_inside = false;
    bool m_aborted = false;
};

class Terminal : public MainWindow
{
protected:
    // A key pressed in the command line; true when the line did not get it.
    bool Key(int code)
    {
        wxKeyEvent key(wxEVT_KEY_DOWN);
        key.m_keyCode = code;
        key.SetEventObject(m_frame->m_textComando);
        return m_frame->m_textComando->GetEventHandler()->ProcessEvent(key);
    }

    void PressEnter()
    {
        Key(WXK_RETURN);
        wxCommandEvent enter(wxEVT_TEXT_ENTER, m_frame->m_textComando->GetId());
        enter.SetEventObject(m_frame->m_textComando);
        m_frame->m_textComando->GetEventHandler()->ProcessEvent(enter);
    }

    // Types text and sends it with Enter, as a technician does.
    void Type(const wxString& text)
    {
        m_frame->m_textComando->ChangeValue(text);
        PressEnter();
    }

    void TypeAndWait(const wxString& text)
    {
        Type(text);
        ASSERT_TRUE(WaitFor([this] { return Idle(); }));
    }

    wxString Shown() { return m_frame->m_textComando->GetValue(); }

    bool MenusEnabled(bool enabled)
    {
        for (size_t i = 0; i < m_frame->m_menubar->GetMenuCount(); ++i) {
            if (m_frame->m_menubar->IsEnabledTop(i) != enabled)
                return false;
        }
        return true;
    }

    // Only "Cancelar" and the pages can be used.
    bool Busy()
    {
        return m_frame->m_buttonCancelar->IsEnabled() && !m_frame->m_buttonEnviar->IsEnabled() &&
               !m_frame->m_textComando->IsEnabled() && !m_frame->m_buttonLimpiar->IsEnabled() &&
               !m_frame->GetToolBar()->IsEnabled() && MenusEnabled(false);
    }

    bool Idle()
    {
        return !m_frame->m_buttonCancelar->IsEnabled() && m_frame->m_buttonEnviar->IsEnabled() &&
               m_frame->m_textComando->IsEnabled() && m_frame->m_buttonLimpiar->IsEnabled() &&
               m_frame->GetToolBar()->IsEnabled() && MenusEnabled(true);
    }

    void ShowPage(const wxString& label)
    {
        for (size_t i = 0; i < m_frame->m_notebook->GetPageCount(); ++i) {
            if (m_frame->m_notebook->GetPageText(i) == label)
                m_frame->m_notebook->SetSelection(i);
        }
    }

    // What terminal.txt holds after the date and time it starts with (no line end between).
    std::string TerminalTxtAfterItsStamp()
    {
        const std::string text = FileText("terminal.txt");
        const std::regex stamp("[0-3][0-9]-[01][0-9]-[0-9]{4} [0-2][0-9]:[0-5][0-9]:[0-5][0-9]");
        const size_t length = std::string("05-03-2016 14:07:09").size();
        if (text.size() < length || !std::regex_match(text.substr(0, length), stamp))
            return "no stamp: " + text;
        return text.substr(length);
    }

    std::vector<std::string> Sent(const FakeDriverCore& driver)
    {
        std::vector<std::string> sent;
        for (const std::string& call : driver.Calls()) {
            if (call.rfind("ExecuteCommand(", 0) == 0)
                sent.push_back(call.substr(15, call.size() - 16));
        }
        return sent;
    }
};

TEST_F(Terminal, RoundTripWithAStationKeepsTheExactBytesInTerminalTxt)
{
    Open();
    StationLink link(EQUIPO_SELVIO);
    ShowPage("Terminal");
    ASSERT_TRUE(link.Connect(*m_frame));
    // Connecting with the page shown asks for the prompt.
    ASSERT_TRUE(WaitFor([this] { return m_frame->m_textRespuesta->GetValue() == "*"; }));

    TypeAndWait("inputname 1");
    TypeAndWait("inputunit 2");
    // The arrows and Enter from the keyboard itself.
    m_frame->Raise();
    m_frame->m_textComando->SetFocus();
    wxUIActionSimulator keyboard;
    keyboard.Char(WXK_UP);
    keyboard.Char(WXK_UP);
    ASSERT_TRUE(WaitFor([this] { return Shown() == "INPUTNAME 1"; }));
    keyboard.Char(WXK_RETURN);
    ASSERT_TRUE(WaitFor([this] { return Idle(); }));
    ASSERT_TRUE(WaitFor([this] { return Count(m_frame->m_textRespuesta->GetValue(), "Temperatura aire") == 2; }));
    const std::vector<std::string> heard = link.Heard().Commands();
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "INPUTNAME 1"), 2);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "INPUTUNIT 2"), 1);
    SaveScreenshot(m_frame, "terminal-page");

    Close();
    // The start stamp, then each command as sent and the station's answer up to its prompt.
    const std::string answer1 = "Temperatura aire\r\n*";
    const std::string answer2 = "%\r\n*";
    EXPECT_EQ(TerminalTxtAfterItsStamp(),
              "*INPUTNAME 1" + answer1 + "INPUTUNIT 2" + answer2 + "INPUTNAME 1" + answer1);
    // Those answers are what came over the link.
    const std::string received = FileText("in.log");
    EXPECT_NE(received.find(answer1 + "OK\r\n*"), std::string::npos) << received;
    EXPECT_NE(received.find(answer2 + "OK\r\n*"), std::string::npos) << received;
}

// A disconnect forgets the terminal's requests still waiting: no error follows it, and on the next
// connection the terminal answers the technician again.
TEST_F(Terminal, ADisconnectWithARequestWaitingGivesTheWindowBackOnTheNextConnection)
{
    Open();
    StationLink link(EQUIPO_SELVIO);
    ASSERT_TRUE(link.Connect(*m_frame));
    link.Server().With([](SimStation& s) { s.Faults().latency = SimMs(1000); });
    // The prompt asked for on showing the page runs; the one asked for on coming back waits.
    ShowPage("Terminal");
    ShowPage("Mensajes");
    ShowPage("Terminal");
    ASSERT_TRUE(link.Disconnect(*m_frame));
    ASSERT_TRUE(StationLink::LinkReleased(*m_frame));
    RunEvents(100);
    EXPECT_TRUE(Messages().EndsWith("Desconectar Equipo\n")) << Messages();
    EXPECT_FALSE(m_frame->m_textComando->IsEnabled());
    EXPECT_TRUE(m_frame->GetToolBar()->IsEnabled());
    EXPECT_TRUE(MenusEnabled(true));

    link.Server().With([](SimStation& s) { s.Faults().latency = 0; });
    ASSERT_TRUE(link.Connect(*m_frame));
    TypeAndWait("ninputs");
    EXPECT_TRUE(WaitFor([this] { return m_frame->m_textRespuesta->GetValue().Contains("NINPUTS"); }));
}

// Ending the link while a command runs, the driver deaf to the abort: the window is given back at
// once, not when the command's late answer comes, and that answer changes nothing.
TEST_F(Terminal, EndingTheLinkUnderARunningCommandGivesTheWindowBackAtOnce)
{
    Connect(&m_selvio, false);
    m_selvio.HoldIn("ExecuteCommand", false);
    Type("status");
    ASSERT_TRUE(m_selvio.WaitHeld());
    ASSERT_TRUE(Busy());
    // The window's own way out, which its menus, locked now, do not offer the technician.
    wxCommandEvent end(wxEVT_MENU, ID_DESCONECTAR);
    m_frame->GetEventHandler()->ProcessEvent(end);
    const auto givenBack = [this] {
        return !m_frame->m_buttonCancelar->IsEnabled() && !m_frame->m_textComando->IsEnabled() &&
               m_frame->GetToolBar()->IsEnabled() && MenusEnabled(true);
    };
    EXPECT_TRUE(givenBack()) << "still locked while the command runs";
    m_selvio.Resume();
    ASSERT_TRUE(StationLink::LinkReleased(*m_frame));
    // The command's answer, queued before the worker ended, is handled before this.
    bool answered = false;
    m_frame->CallAfter([&answered] { answered = true; });
    ASSERT_TRUE(WaitFor([&answered] { return answered; }));
    EXPECT_TRUE(givenBack());
    EXPECT_EQ(m_frame->m_state, STATE_DISCONNECTED);
}

TEST_F(Terminal, CommandsGoInCapitalsAndTheArrowsRecallTheLastTen)
{
    Connect(&m_selvio, false);
    for (const char* command : {"a", "a", "b", "a"})
        TypeAndWait(command);
    EXPECT_EQ(Sent(m_selvio), (std::vector<std::string>{"A", "A", "B", "A"}));
    EXPECT_TRUE(Shown().empty());
    EXPECT_TRUE(m_frame->m_textComando->HasFocus());

    // Stored newest first, without neighbouring repeats: A, B, A.
    struct Step
    {
        int key;
        const char* shown;
    } steps[] = {{WXK_UP, "A"},   {WXK_UP, "B"},   {WXK_UP, "A"}, {WXK_UP, "A"},
                 {WXK_DOWN, "B"}, {WXK_DOWN, "A"}, {WXK_DOWN, "A"}};
    for (const Step& step : steps) {
        EXPECT_TRUE(Key(step.key)) << "the arrows never reach the line";
        EXPECT_EQ(Shown(), step.shown);
        EXPECT_EQ(m_frame->m_textComando->GetInsertionPoint(), m_frame->m_textComando->GetLastPosition());
    }
    // Any other key ends the browsing: the next Up starts again at the newest.
    EXPECT_TRUE(Key(WXK_UP));
    EXPECT_EQ(Shown(), "B");
    EXPECT_FALSE(Key('X'));
    EXPECT_TRUE(Key(WXK_UP));
    EXPECT_EQ(Shown(), "A");

    // An empty line is sent, and not stored.
    TypeAndWait("");
    EXPECT_EQ(Sent(m_selvio).back(), "");
    EXPECT_TRUE(Key(WXK_UP));
    EXPECT_EQ(Shown(), "A");
    EXPECT_TRUE(Key(WXK_UP));
    EXPECT_EQ(Shown(), "B");

    // Eleven more: the ten newest stay.
    for (int i = 0; i < 11; ++i)
        TypeAndWait(wxString::Format("c%d", i));
    for (int i = 10; i >= 1; --i) {
        EXPECT_TRUE(Key(WXK_UP));
        EXPECT_EQ(Shown(), wxString::Format("C%d", i));
    }
    EXPECT_TRUE(Key(WXK_UP));
    EXPECT_EQ(Shown(), "C1");
}

TEST_F(Terminal, ARunningCommandLocksTheWindowAndCancelarAbortsIt)
{
    m_selvio.HoldIn("ExecuteCommand");
    Connect(&m_selvio, false);
    ShowPage("Terminal");
    ASSERT_TRUE(m_selvio.WaitHeld()); // the prompt asked for on showing the page
    EXPECT_TRUE(Idle()) << "asking for the prompt locks nothing";
    EXPECT_FALSE(StaleIdleEventReadsThePort());
    m_selvio.Resume();

    m_selvio.HoldIn("ExecuteCommand");
    Type("recuperar todo");
    ASSERT_TRUE(m_selvio.WaitHeld());
    EXPECT_TRUE(Busy());
    EXPECT_TRUE(m_frame->m_textRespuesta->HasFocus());
    EXPECT_FALSE(StaleIdleEventReadsThePort()) << "the drain must not steal the reply";

    Click(m_frame->m_buttonCancelar);
    EXPECT_FALSE(m_frame->m_buttonCancelar->IsEnabled());
    ASSERT_TRUE(WaitFor([this] { return Idle(); }));
    const std::vector<std::string> calls = m_selvio.Calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "Abort(busy)"), calls.end());
    EXPECT_EQ(Sent(m_selvio), (std::vector<std::string>{"", "RECUPERAR TODO"}));
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(m_frame->m_state, STATE_CONNECTED);
}

TEST_F(Terminal, APageChangeWhileACommandWaitsDoesNotUnlockTheWindow)
{
    Connect(&m_selvio, false);
    ShowPage("Mensajes");
    // The prompt asked for on coming back to the page is still running...
    m_selvio.HoldIn("ExecuteCommand");
    ShowPage("Terminal");
    ASSERT_TRUE(m_selvio.WaitHeld());
    // ...when the technician sends a command.
    m_selvio.HoldIn("ExecuteCommand");
    Type("status");
    EXPECT_TRUE(Busy());
    m_selvio.Resume();
    ASSERT_TRUE(m_selvio.WaitHeld()); // the prompt has been answered; STATUS runs now
    RunEvents(100);
    EXPECT_TRUE(Busy()) << "the answer to the prompt is not the answer to STATUS";

    m_selvio.Resume();
    ASSERT_TRUE(WaitFor([this] { return Idle(); }));
    EXPECT_EQ(Sent(m_selvio), (std::vector<std::string>{"", "STATUS"}));
}

TEST_F(Terminal, ACharacterWindows1252LacksGoesAsAQuestionMark)
{
    Connect(&m_selvio, false);
    TypeAndWait(L"precio 5€ ✓");
    EXPECT_EQ(Sent(m_selvio), (std::vector<std::string>{"PRECIO 5\x80 ?"}));
    EXPECT_TRUE(Key(WXK_UP));
    EXPECT_EQ(Shown(), L"PRECIO 5€ ✓");
}

TEST_F(Terminal, ARefusedCommandGivesTheWindowBackAtOnce)
{
    m_selvio.HoldIn("Erase");
    Connect(&m_selvio, false);
    AnswerNextQuestion(wxID_YES);
    ASSERT_TRUE(UserCommand(ID_BORRAR_DATOS));
    ASSERT_TRUE(m_selvio.WaitHeld());
    for (int i = 0; i < 5; ++i) {
        AnswerNextQuestion(wxID_YES);
        ASSERT_TRUE(UserCommand(ID_RESET_PROGRAMA));
    }
    Type("status"); // the queue is full
    EXPECT_TRUE(Idle());
    EXPECT_TRUE(Shown().empty());
    m_selvio.Resume();
    ASSERT_TRUE(WaitFor([&] { return Count(Messages(), "Ok\n") == 6; }));
    EXPECT_TRUE(Sent(m_selvio).empty());
    EXPECT_TRUE(Key(WXK_UP));
    EXPECT_EQ(Shown(), "STATUS");
}

TEST_F(Terminal, LimpiarEmptiesTheAnswerBeforeAskingForThePrompt)
{
    Connect(&m_selvio, false);
    m_frame->m_textRespuesta->ChangeValue("vieja respuesta");
    m_selvio.HoldIn("ExecuteCommand");
    Click(m_frame->m_buttonLimpiar);
    EXPECT_TRUE(m_frame->m_textRespuesta->IsEmpty());
    EXPECT_TRUE(Busy());
    ASSERT_TRUE(m_selvio.WaitHeld());
    m_selvio.Resume();
    ASSERT_TRUE(WaitFor([this] { return Idle() && !m_frame->m_textRespuesta->IsEmpty(); }));
    EXPECT_EQ(m_frame->m_textRespuesta->GetValue(), "bytes");
    EXPECT_EQ(Sent(m_selvio), (std::vector<std::string>{""}));
    EXPECT_TRUE(Key(WXK_UP));
    EXPECT_TRUE(Shown().empty()) << "nothing was stored";
}

TEST_F(Terminal, WithoutTerminalTxtTheAnswerStillShows)
{
    ASSERT_TRUE(wxFileName::Mkdir("terminal.txt")); // the file cannot be created
    Connect(&m_selvio, false);
    TypeAndWait("status");
    EXPECT_TRUE(WaitFor([this] { return m_frame->m_textRespuesta->GetValue() == "bytes"; }));
}

// A disk that takes nothing more: while answers stream in, terminal.txt is named once in red and
// the terminal goes on; at exit each traffic log is named once on standard error, and the window
// goes without a box in the way.
TEST_F(Terminal, AFullDiskIsSaidOnceAndTheWindowStillCloses)
{
    for (const char* name : {"terminal.txt", "in.log", "out.log", "inout.log"})
        ASSERT_EQ(symlink("/dev/full", name), 0) << name;
    BoxCounter boxes;
    Open();
    StationLink link(EQUIPO_SELVIO);
    ShowPage("Terminal");
    ASSERT_TRUE(link.Connect(*m_frame));
    for (const char* command : {"inputname 1", "inputunit 2", "inputname 1"})
        TypeAndWait(command);
    ASSERT_TRUE(WaitFor([this] { return Count(m_frame->m_textRespuesta->GetValue(), "Temperatura aire") == 2; }));
    const wxString failure = "Error al escribir en el fichero terminal.txt: " + wxSysErrorMsgStr(ENOSPC);
    ASSERT_TRUE(WaitFor([&] { return Messages().Contains(failure); })) << Messages();
    RunEvents(100);
    EXPECT_EQ(Count(Messages(), "terminal.txt"), 1) << Messages();
    EXPECT_EQ(LineColour(m_frame->m_textMensajes, failure), wxColour(255, 0, 0));

    testing::internal::CaptureStderr();
    m_frame->Close();
    const bool gone = WaitFor([&] { return !wxTopLevelWindows.Find(m_frame); });
    const wxString said = wxString::FromUTF8(testing::internal::GetCapturedStderr());
    ASSERT_TRUE(gone);
    m_frame = nullptr;
    for (const char* name : {"in.log", "out.log", "inout.log"}) {
        const wxString line = "Error al escribir en el fichero " + wxString(name) + ": " +
                              wxSysErrorMsgStr(ENOSPC) + "\n";
        EXPECT_EQ(Count(said, line), 1) << said;
    }
    EXPECT_EQ(Count(said, "terminal.txt"), 0) << "the log said it already";
    EXPECT_EQ(boxes.boxes, 0);
}

// An answer of more lines than the view keeps: the view ends with its newest lines and the
// prompt, terminal.txt keeps every byte.
TEST_F(Terminal, ALongAnswerLeavesItsNewestLinesOnView)
{
    std::string answer;
    wxString newest;
    const int kLines = 3 * kViewLines;
    for (int i = 0; i < kLines; ++i) {
        const std::string line = "linea " + std::to_string(i) + "\r\n";
        answer += line;
        if (i > kLines - kViewLines) // the prompt's line counts too
            newest += line;
    }
    answer += "*";
    newest += "*";
    m_selvio.transferText = answer;
    Connect(&m_selvio, false);
    TypeAndWait("log");
    EXPECT_TRUE(WaitFor([this] { return m_frame->m_textRespuesta->GetValue().EndsWith("\n*"); }));
    RunEvents(250);
    EXPECT_EQ(m_frame->m_textRespuesta->GetValue(), newest);
    Close();
    EXPECT_NE(TerminalTxtAfterItsStamp().find(answer), std::string::npos);
}

TEST_F(Terminal, ExitKeepsTheTailOfARunningExchangeInTheFile)
{
    SlowAnswer driver;
    Connect(&driver, false);
    TypeAndWait("uno");
    driver.slow = true;
    Type("dos");
    ASSERT_TRUE(WaitFor([&] { return driver.Inside(); }));
    Close();
    EXPECT_EQ(TerminalTxtAfterItsStamp(), "HEAD:UNOTAILHEAD:DOSTAIL");
}

} // namespace
