// Test main of the window tests: starts the toolkit without running its main loop, answers the
// file, message and text-entry dialogs without showing them, fails a test whose modal dialog
// hangs, and turns toolkit assertions into test failures.
#include "guitest.h"

#include "failonassert.h"
#include "language.h"
#include "settings/appconfig.h"
#include "testdisplay.h"
#include "toolkitwarnings.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <mutex>
#include <set>
#include <stdlib.h>
#include <thread>
#include <unistd.h>
#include <vector>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/dcmemory.h>
#include <wx/dcclient.h>
#include <wx/evtloop.h>
#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/modalhook.h>
#include <wx/textctrl.h>
#include <wx/msgdlg.h>
#include <wx/textdlg.h>
#include <wx/timer.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>
// After the toolkit's headers: Xlib's macros would change them.
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

namespace {

using Clock = std::chrono::steady_clock;

// A modal dialog still open this long into a test is taken to hang.
const auto kModalLimit = std::chrono::seconds(20);
// A test that has not ended this long after it began is stopped with the whole process.
const auto kHardLimit = std::chrono::seconds(90);

struct Answer
{
    int result;
    wxString text;
};

std::deque<Answer> g_fileAnswers, g_messageAnswers, g_textAnswers;
wxString g_lastMessage;
wxWindow* g_lastMessageOwner = nullptr;
FileDialogSeen g_lastFileDialog;
std::deque<std::function<void(wxDialog&)>> g_dialogActs;
// Dialogs the test has shown for real (a file dialog enters the hook twice).
std::set<wxDialog*> g_shownForReal;
int g_lastDialogResult = -1;
std::atomic<long long> g_testStart{0};
// Since when the modal watchdog has been watching: the test's start, or its last stop of a hang.
long long g_modalSince = 0;

long long Now()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch())
        .count();
}

Answer Take(std::deque<Answer>& answers, const char* kind, const wxString& title)
{
    if (answers.empty()) {
        ADD_FAILURE() << "unexpected " << kind << " dialog \"" << title << "\"";
        return {wxID_CANCEL, wxString()};
    }
    Answer a = answers.front();
    answers.pop_front();
    return a;
}

// Runs act once ready() holds. It looks from a timer: between two looks the loop runs and takes
// in the display's events, where the toolkit shows a window (a call that queued itself again
// would keep them out).
class Look : public wxTimer
{
public:
    Look(std::function<bool()> ready, std::function<void()> act, const char* failure)
        : m_ready(std::move(ready)), m_act(std::move(act)), m_failure(failure)
    {
        Start(kLookMs);
    }
    void Notify() override
    {
        const bool ready = m_ready();
        if (!ready && (!m_failure || ++m_looks < kLookLimitMs / kLookMs))
            return;
        Stop();
        if (ready)
            m_act();
        else
            ADD_FAILURE() << m_failure;
    }

private:
    static const int kLookMs = 2;
    static const int kLookLimitMs = 10000;
    std::function<bool()> m_ready;
    std::function<void()> m_act;
    const char* m_failure;
    int m_looks = 0;
};

// The test's looks, done or not: they go when the test ends, as nothing runs them after it.
std::vector<std::unique_ptr<Look>> g_looks;

// Showing a dialog may run pending events before its modal loop starts, and a dialog ended then
// never ends: act waits until the dialog's own loop runs, and until the toolkit has shown it. A
// dialog that goes first takes act with it.
void ActInsideModalLoop(wxDialog* dialog, wxEventLoopBase* outer,
                        const std::function<void(wxDialog&)>& act)
{
    const wxWeakRef<wxDialog> ref(dialog);
    WhenReady(
        [ref, outer] {
            return !ref || (ref->IsModal() && ShownByToolkit(ref) && wxEventLoopBase::GetActive() != outer);
        },
        [ref, act] {
            if (ref)
                act(*ref);
        });
}

class AnsweringHook : public wxModalDialogHook
{
protected:
    int Enter(wxDialog* dialog) override
    {
        if (g_shownForReal.count(dialog))
            return wxID_NONE;
        const int result = AnswerFor(dialog);
        if (result == wxID_NONE)
            g_shownForReal.insert(dialog);
        return result;
    }
    void Exit(wxDialog* dialog) override
    {
        g_shownForReal.erase(dialog);
        if (!dynamic_cast<wxFileDialog*>(dialog) && !dynamic_cast<wxMessageDialogBase*>(dialog) &&
            !dynamic_cast<wxTextEntryDialog*>(dialog))
            g_lastDialogResult = dialog->GetReturnCode();
    }

private:
    int AnswerFor(wxDialog* dialog)
    {
        if (wxFileDialog* file = dynamic_cast<wxFileDialog*>(dialog)) {
            g_lastFileDialog = {file->GetMessage(), file->GetWildcard(), file->GetDirectory(),
                                file->GetFilename(), file->GetWindowStyle()};
            const Answer a = Take(g_fileAnswers, "file", dialog->GetTitle());
            if (a.result == wxID_OK) {
                const wxFileName chosen(a.text);
                file->SetDirectory(chosen.GetPath());
                file->SetFilename(chosen.GetFullName());
            }
            ExpectUnseenChooserNoise();
            return a.result;
        }
        if (wxMessageDialogBase* message = dynamic_cast<wxMessageDialogBase*>(dialog)) {
            g_lastMessage = message->GetMessage();
            g_lastMessageOwner = dialog->GetParent();
            return Take(g_messageAnswers, "message", dialog->GetTitle()).result;
        }
        if (wxTextEntryDialog* text = dynamic_cast<wxTextEntryDialog*>(dialog)) {
            const Answer a = Take(g_textAnswers, "text entry", dialog->GetTitle());
            text->SetValue(a.text);
            return a.result;
        }
        // The program's own dialogs are shown.
        if (!g_dialogActs.empty()) {
            std::function<void(wxDialog&)> act = g_dialogActs.front();
            g_dialogActs.pop_front();
            ActInsideModalLoop(dialog, wxEventLoopBase::GetActive(), act);
        }
        return wxID_NONE;
    }
};

wxEventLoopBase* g_testLoop = nullptr;

// Runs inside every event loop, modal ones included: a nested loop still running long into a
// test is a hanging dialog (whose modal flag may even be clear already).
class ModalWatchdog : public wxTimer
{
public:
    void Notify() override
    {
        if (g_testStart.load() == 0 ||
            Now() - g_modalSince < std::chrono::milliseconds(kModalLimit).count())
            return;
        wxEventLoopBase* loop = wxEventLoopBase::GetActive();
        if (loop && loop != g_testLoop) {
            ADD_FAILURE() << "a modal dialog hangs";
            loop->Exit(wxID_ABORT);
            g_modalSince = Now();
        }
    }
};

// Last resort when the main thread itself is stuck.
class HardWatchdog
{
public:
    HardWatchdog() : m_thread([this] { Run(); }) {}
    ~HardWatchdog()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }

private:
    void Run()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        while (!m_wake.wait_for(lock, std::chrono::seconds(1), [this] { return m_stop; })) {
            const long long start = g_testStart.load();
            if (start != 0 && Now() - start > std::chrono::milliseconds(kHardLimit).count()) {
                // What the test said so far, which a pipe holds back until a flush.
                std::fflush(stdout);
                std::fprintf(stderr, "test hangs: stopped by the watchdog\n");
                StopPrivateDisplay();
                _exit(1);
            }
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    std::thread m_thread;
};

class TestTimes : public ::testing::EmptyTestEventListener
{
    void OnTestStart(const ::testing::TestInfo&) override
    {
        g_testStart = Now();
        g_modalSince = g_testStart;
        g_lastMessage.clear();
        g_lastMessageOwner = nullptr;
    }
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        g_testStart = 0;
        if (!g_fileAnswers.empty() || !g_messageAnswers.empty() || !g_textAnswers.empty() ||
            !g_dialogActs.empty())
            ADD_FAILURE() << "a dialog the test expected was never opened";
        g_dialogActs.clear();
        g_looks.clear();
        g_lastDialogResult = -1;
        g_lastFileDialog = FileDialogSeen();
        g_fileAnswers.clear();
        g_messageAnswers.clear();
        g_textAnswers.clear();
    }
};

class TestApp : public wxApp
{
public:
    bool OnInit() override { return true; } // the test runner owns the command line
};

} // namespace

bool WaitFor(const std::function<bool()>& done, int timeoutMs)
{
    const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        wxTheApp->ProcessPendingEvents();
        wxEventLoopBase::GetActive()->YieldFor(wxEVT_CATEGORY_ALL);
        wxTheApp->ProcessIdle();
        if (done())
            return true;
        if (Clock::now() >= end)
            return false;
        wxMilliSleep(2);
    }
}

void RunEvents(int ms)
{
    WaitFor([] { return false; }, ms);
}

void AnswerNextFileDialog(int result, const wxString& path)
{
    g_fileAnswers.push_back({result, path});
}

void AnswerNextMessageDialog(int result)
{
    g_messageAnswers.push_back({result, wxString()});
}

wxString LastMessage()
{
    return g_lastMessage;
}

wxWindow* LastMessageOwner()
{
    return g_lastMessageOwner;
}

void AnswerNextTextDialog(int result, const wxString& value)
{
    g_textAnswers.push_back({result, value});
}

wxColour LineColour(wxTextCtrl* text, const wxString& line)
{
    const wxString all = "\n" + text->GetValue();
    const size_t at = all.find("\n" + line + "\n");
    wxTextAttr style;
    if (at == wxString::npos || !text->GetStyle(static_cast<long>(at), style))
        return wxColour();
    return style.GetTextColour();
}

void Click(wxWindow* button)
{
    ASSERT_NE(button, nullptr);
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
}

void PressKey(wxWindow* window, int key, int modifiers)
{
    window->SetFocus();
    ASSERT_TRUE(WaitFor([window] { return wxWindow::FindFocus() == window; }, 2000))
        << "the window never took the focus";
    wxUIActionSimulator keyboard;
    // Without a window manager the keyboard follows the pointer.
    keyboard.MouseMove(window->GetScreenRect().GetPosition() + wxPoint(5, 5));
    RunEvents(20);
    keyboard.Char(key, modifiers);
    RunEvents(100);
}

void PressKeyIn(wxDialog& dialog, int key)
{
    wxWindow* focus = wxWindow::FindFocus();
    if (focus && wxGetTopLevelParent(focus) == &dialog)
        return PressKey(focus, key);
    for (wxButton* button : Controls<wxButton>(&dialog)) {
        if (button->IsShownOnScreen() && button->IsEnabled())
            return PressKey(button, key);
    }
    // Nothing in it takes the focus: the key goes to the dialog once it is the active window.
    GtkWindow* window = GTK_WINDOW(dialog.GetHandle());
    wxUIActionSimulator keyboard;
    keyboard.MouseMove(dialog.GetScreenRect().GetPosition() + wxPoint(5, 5));
    ASSERT_TRUE(WaitFor([window] { return gtk_window_has_toplevel_focus(window); }, 2000))
        << "the dialog never became the active window";
    keyboard.Char(key);
    RunEvents(100);
}

FileDialogSeen LastFileDialog()
{
    return g_lastFileDialog;
}

void WhenReady(const std::function<bool()>& ready, const std::function<void()>& act, const char* failure)
{
    g_looks.emplace_back(new Look(ready, act, failure));
}

bool ShownByToolkit(wxWindow* window)
{
    return gtk_widget_get_visible(static_cast<GtkWidget*>(window->GetHandle()));
}

void WhileNextDialogRuns(const std::function<void(wxDialog&)>& act)
{
    g_dialogActs.push_back(act);
}

void OnceShown(wxDialog& dialog, const std::function<void(wxDialog&)>& act)
{
    ActInsideModalLoop(&dialog, wxEventLoopBase::GetActive(), act);
}

bool MapLate(wxWindow* window)
{
    GdkWindow* shown = gtk_widget_get_window(static_cast<GtkWidget*>(window->GetHandle()));
    if (!shown || window->IsShown())
        return false;
    // From the toolkit's own connection: under a window manager the request goes to the manager,
    // which maps the window as it maps any.
    XMapWindow(GDK_WINDOW_XDISPLAY(shown), GDK_WINDOW_XID(shown));
    XFlush(GDK_WINDOW_XDISPLAY(shown));
    return WaitFor([window] { return window->IsShown(); });
}

void AnswerNextQuestion(int answer)
{
    WhileNextDialogRuns([answer](wxDialog& dialog) { Click(dialog.FindWindow(answer)); });
}

wxDialog* InnermostModal()
{
    wxDialog* found = nullptr;
    for (wxWindow* w : wxTopLevelWindows) {
        wxDialog* dialog = dynamic_cast<wxDialog*>(w);
        if (dialog && dialog->IsModal())
            found = dialog;
    }
    return found;
}

namespace {

// The message box the program shows for real.
GtkWindow* ShownMessageBox()
{
    GtkWindow* found = nullptr;
    GList* all = gtk_window_list_toplevels();
    for (GList* w = all; w; w = w->next)
        if (GTK_IS_MESSAGE_DIALOG(w->data) && gtk_widget_get_visible(GTK_WIDGET(w->data)))
            found = GTK_WINDOW(w->data);
    g_list_free(all);
    return found;
}

// The centre of a window's own area on the screen as the display has it, once the window is on
// the screen (under a window manager: once the manager has placed it).
bool ShownCentre(GtkWidget* window, wxPoint* centre)
{
    GdkWindow* gdk = gtk_widget_get_window(window);
    if (!gdk)
        return false;
    Display* display = GDK_WINDOW_XDISPLAY(gdk);
    const Window xid = GDK_WINDOW_XID(gdk);
    XWindowAttributes a;
    if (!XGetWindowAttributes(display, xid, &a) || a.map_state != IsViewable)
        return false;
    int x = 0, y = 0;
    Window child;
    XTranslateCoordinates(display, xid, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    *centre = wxPoint(x + a.width / 2, y + a.height / 2);
    return true;
}

// Whether the toolkit has seen window mapped on the display, after the window manager placed it.
bool OnScreen(GtkWidget* window)
{
    GdkWindow* gdk = gtk_widget_get_window(window);
    return gdk && !(gdk_window_get_state(gdk) & GDK_WINDOW_STATE_WITHDRAWN);
}

} // namespace

void ExpectBoxCentredOn(wxDialog& d, const std::function<void()>& show)
{
    wxPoint box, dialog;
    // The toolkit shows a dialog before the window manager has put it in its place: a box opened
    // then is centred on where the dialog was made. A user sees the dialog first, and so does this.
    ASSERT_TRUE(WaitFor([&] { return OnScreen(d.GetHandle()) && ShownCentre(d.GetHandle(), &dialog); }, 20000))
        << "the dialog never came on the screen";
    AnswerNextMessageDialog(wxID_NONE); // shown for real
    WhenReady([&] { return ShownMessageBox() && ShownCentre(GTK_WIDGET(ShownMessageBox()), &box); },
              [&] {
                  GtkWindow* shown = ShownMessageBox();
                  EXPECT_EQ(gtk_window_get_transient_for(shown), GTK_WINDOW(d.GetHandle()));
                  const bool centred = WaitFor([&] {
                      return ShownCentre(GTK_WIDGET(shown), &box) && ShownCentre(d.GetHandle(), &dialog) &&
                             std::abs(box.x - dialog.x) <= 3 && std::abs(box.y - dialog.y) <= 3;
                  });
                  EXPECT_TRUE(centred) << "box at " << box.x << "," << box.y << ", dialog at " << dialog.x
                                       << "," << dialog.y;
                  gtk_dialog_response(GTK_DIALOG(shown), GTK_RESPONSE_OK);
              },
              "the box never showed");
    show();
}

int LastDialogResult()
{
    return g_lastDialogResult;
}

namespace {

// Copies what window shows into image at its place relative to origin (screen coordinates).
void Blit(wxWindow* window, wxMemoryDC& image, const wxPoint& origin)
{
    // The screen itself cannot be read back under GTK 3; each window can.
    const wxRect rect = window->GetScreenRect();
    wxWindowDC source(window);
    image.Blit(rect.x - origin.x, rect.y - origin.y, rect.width, rect.height, &source, 0, 0);
}

} // namespace

wxImage GrabWindow(wxWindow* window)
{
    wxTopLevelWindow* top = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(window));
    if (top)
        top->Raise();
    RunEvents(300);
    const wxRect rect = window->GetScreenRect();
    wxBitmap shot(rect.width, rect.height);
    {
        wxMemoryDC image(shot);
        image.SetBackground(*wxBLACK_BRUSH);
        image.Clear();
        if (window == top) {
            // A frame's menu bar, tool bar and status bar are windows of their own.
            for (wxWindow* child : window->GetChildren()) {
                if (child->IsShown())
                    Blit(child, image, rect.GetPosition());
            }
            wxFrame* frame = dynamic_cast<wxFrame*>(window);
            if (frame && frame->GetMenuBar())
                Blit(frame->GetMenuBar(), image, rect.GetPosition());
        } else {
            Blit(window, image, rect.GetPosition());
        }
    }
    return shot.ConvertToImage();
}

wxRect ScreenFrame(wxWindow* window)
{
    GdkWindow* shown = gtk_widget_get_window(static_cast<GtkWidget*>(window->GetHandle()));
    if (!shown)
        return window->GetScreenRect();
    GdkRectangle frame;
    gdk_window_get_frame_extents(shown, &frame);
    return wxRect(frame.x, frame.y, frame.width, frame.height);
}

void Shrink(wxWindow* window)
{
    GtkWindow* gtk = GTK_WINDOW(window->GetHandle());
    wxTopLevelWindow* top = dynamic_cast<wxTopLevelWindow*>(window);
    if (!gtk_window_get_resizable(gtk) || (top && top->IsMaximized()))
        return; // no border to drag
    gtk_window_resize(gtk, 1, 1);
    EXPECT_TRUE(WaitFor([window] { return window->GetSize() == window->GetMinSize(); }))
        << "never shrunk: " << window->GetSize().x << "x" << window->GetSize().y << " for a minimum of "
        << window->GetMinSize().x << "x" << window->GetMinSize().y;
}

wxPoint SettledClientOrigin(wxTopLevelWindow* window)
{
    wxPoint last = window->ClientToScreen(wxPoint(0, 0));
    for (int i = 0; i < 50; ++i) {
        RunEvents(200);
        const wxPoint now = window->ClientToScreen(wxPoint(0, 0));
        if (now == last)
            break;
        last = now;
    }
    return last;
}

void SaveScreenshot(wxWindow* window, const wxString& name)
{
    const wxImage shot = GrabWindow(window);
    const wxString folder = TARVELA_ARTIFACTS;
    wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    EXPECT_TRUE(shot.SaveFile(wxFileName(folder, name + ".png").GetFullPath(), wxBITMAP_TYPE_PNG));
}

void GuiTest::SetUp()
{
    char pattern[] = "/tmp/tarvela-gui-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_folder = pattern;
    m_previousFolder = wxGetCwd();
    ASSERT_TRUE(wxSetWorkingDirectory(m_folder));
    InstallConfig(wxFileName(m_folder, "tarvela.ini").GetFullPath());
}

void GuiTest::TearDown()
{
    while (!wxTopLevelWindows.empty()) {
        wxWindow* top = wxTopLevelWindows.GetFirst()->GetData();
        delete top;
    }
    RunEvents(0);
    // An answer left over is a dialog the test expected that never showed.
    EXPECT_TRUE(g_fileAnswers.empty()) << "a file dialog answered in advance never showed";
    EXPECT_TRUE(g_messageAnswers.empty()) << "a message answered in advance never showed";
    EXPECT_TRUE(g_textAnswers.empty()) << "a text prompt answered in advance never showed";
    g_fileAnswers.clear();
    g_messageAnswers.clear();
    g_textAnswers.clear();
    RemoveConfig();
    wxSetWorkingDirectory(m_previousFolder);
    wxFileName::Rmdir(m_folder, wxPATH_RMDIR_RECURSIVE);
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();

    // No accessibility bridge: the tests need no screen reader, and its bus connection lives on.
    setenv("NO_AT_BRIDGE", "1", 0);
    // The file chooser keeps its settings in memory, not in a desktop service that is not there.
    setenv("GSETTINGS_BACKEND", "memory", 0);
    if (!EnsureDisplay()) {
        std::fprintf(stderr, "the window tests need a display, and Xvfb would not start\n");
        return 1;
    }
    FailTestsOnToolkitWarnings();
    wxApp::SetInstance(new TestApp);
    const bool started = wxEntryStart(argc, argv);
    ReleaseDisplay();
    if (!started) {
        std::fprintf(stderr, "the toolkit could not start on the display\n");
        StopPrivateDisplay();
        return 1;
    }
    wxTheApp->CallOnInit();
    // The program's language, as its own start sets it.
    UseSpanish();
    wxImage::AddHandler(new wxPNGHandler);
    wxLog::SetActiveTarget(new wxLogStderr);
    FailTestsOnToolkitAssertions();
    wxModalDialogHook* hook = new AnsweringHook;
    hook->Register();
    ::testing::UnitTest::GetInstance()->listeners().Append(new TestTimes);

    int result;
    {
        wxGUIEventLoop loop;
        wxEventLoopActivator active(&loop);
        g_testLoop = &loop;
        HardWatchdog hard;
        ModalWatchdog watchdog;
        watchdog.Start(100);
        result = RUN_ALL_TESTS();
        watchdog.Stop();
    }
    hook->Unregister();
    delete hook;
    delete wxLog::SetActiveTarget(nullptr);
    wxTheApp->OnExit();
    wxEntryCleanup();
    StopPrivateDisplay();
    const std::string outside = WarningsOutsideTests();
    if (!outside.empty()) {
        std::fprintf(stderr, "toolkit warnings outside the tests:\n%s", outside.c_str());
        result = 1;
    }
    return result;
}
