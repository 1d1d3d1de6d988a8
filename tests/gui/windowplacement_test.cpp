// Where the windows open and come back, whatever was shown before: dialogs centred on their
// opener as the user sees them, and the main window back at the place and size it was left over
// session after session. Run with and without a window manager (openbox), which frames windows
// and may maximise them.
#include "ids.h"
#include "mainwindow.h"
#include "settings/configgroup.h"
#include "testdisplay.h"
#include "widgets/callbacktimer.h"
#include "widgets/wholewindow.h"

#include <functional>
#include <gtk/gtk.h>
#include <memory>
#include <wx/dialog.h>
#include <wx/msgdlg.h>

namespace {

// How far a centre may lie off: halving an odd size.
const int kCentreSlack = 3;
// How far the main window may come back off where it was left.
const int kPlaceSlack = 2;

// A message box of the main window, shown for real and closed with its button once it is on the
// screen, as "Enviar Programa" refusing an empty file shows one.
void ShowBoxAndClose(wxWindow* owner)
{
    AnswerNextMessageDialog(wxID_NONE);
    CallbackTimer user([] {
        GList* windows = gtk_window_list_toplevels();
        for (GList* w = windows; w; w = w->next)
            if (GTK_IS_MESSAGE_DIALOG(w->data) && gtk_widget_get_mapped(GTK_WIDGET(w->data)))
                gtk_dialog_response(GTK_DIALOG(w->data), GTK_RESPONSE_OK);
        g_list_free(windows);
    });
    user.Start(50);
    wxMessageBox(L"El fichero program.bin está vacío.", "Enviar Programa", wxOK | wxICON_ERROR, owner);
}

// A dialog of the main window that has ended and lives on a moment hidden, as one does until
// its Destroy() has run: the window manager leaves it without a frame and says so.
void EndADialog(wxWindow* owner)
{
    WholeDialog dialog(owner, wxID_ANY, "Acabado", wxDefaultPosition, wxSize(200, 100),
                       wxDEFAULT_DIALOG_STYLE);
    dialog.Show();
    ASSERT_TRUE(WaitFor([&] { return ShownByToolkit(&dialog); }));
    RunEvents(100);
    dialog.Hide();
    RunEvents(200);
}

bool Near(const wxRect& a, const wxRect& b, int slack)
{
    return std::abs(a.x - b.x) <= slack && std::abs(a.y - b.y) <= slack &&
           std::abs(a.width - b.width) <= slack && std::abs(a.height - b.height) <= slack;
}

std::string Text(const wxRect& r)
{
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
           std::to_string(r.height);
}

// Once the window manager, if any, has done with the window: it stays put on the screen.
wxRect Settled(wxWindow* window)
{
    wxRect last = ScreenFrame(window);
    for (int i = 0; i < 50; ++i) {
        RunEvents(100);
        const wxRect now = ScreenFrame(window);
        if (now == last)
            break;
        last = now;
    }
    return last;
}

void ExpectCentred(const wxRect& shown, const wxRect& opener)
{
    const wxPoint off = (shown.GetPosition() + shown.GetSize() / 2) -
                        (opener.GetPosition() + opener.GetSize() / 2);
    EXPECT_LE(std::abs(off.x), kCentreSlack) << Text(shown) << " on " << Text(opener);
    EXPECT_LE(std::abs(off.y), kCentreSlack) << Text(shown) << " on " << Text(opener);
}

class Placement : public MainWindow, public ::testing::WithParamInterface<bool>
{
protected:
    void SetUp() override
    {
        MainWindow::SetUp();
        if (GetParam()) {
            m_manager.reset(new WindowManager);
            ASSERT_TRUE(m_manager->Running());
        }
    }

public:
    void OpenPlaced()
    {
        Open();
        if (GetParam()) {
            ASSERT_TRUE(WaitFor([this] { return m_frame->IsActive(); }));
        }
        Settled(m_frame);
    }

    // Maximised and back, as with the title's button; only a window manager maximises.
    void MaximiseAndBack()
    {
        if (!GetParam())
            return;
        m_frame->Maximize();
        ASSERT_TRUE(WaitFor([this] { return m_frame->IsMaximized(); }));
        Settled(m_frame);
        m_frame->Maximize(false);
        ASSERT_TRUE(WaitFor([this] { return !m_frame->IsMaximized(); }));
        Settled(m_frame);
    }

    // The next dialog of the main window (the about box) opens on its centre as the user sees it.
    void ExpectNextDialogCentred()
    {
        const wxRect opener = Settled(m_frame);
        WhileNextDialogRuns([&](wxDialog& dialog) {
            ExpectCentred(Settled(&dialog), opener);
            Click(dialog.FindWindow(wxID_OK));
        });
        ASSERT_TRUE(UserCommand(ID_ACERCA_DE));
    }

protected:
    std::unique_ptr<WindowManager> m_manager;
};

std::string WithOrWithout(const ::testing::TestParamInfo<bool>& info)
{
    return info.param ? "Openbox" : "None";
}

struct Before
{
    const char* name;
    std::function<void(Placement&, wxFrame*)> show;
};

TEST_P(Placement, ADialogOpensCentredOnTheMainWindowWhateverWasShownBefore)
{
    OpenPlaced();
    const Before befores[] = {
        {"nothing", [](Placement&, wxFrame*) {}},
        {"a message box", [](Placement&, wxFrame* frame) { ShowBoxAndClose(frame); }},
        {"an ended dialog and a message box", [](Placement&, wxFrame* frame) {
             EndADialog(frame);
             ShowBoxAndClose(frame);
         }},
        {"two message boxes", [](Placement&, wxFrame* frame) {
             ShowBoxAndClose(frame);
             ShowBoxAndClose(frame);
         }},
        {"a maximise and back", [](Placement& t, wxFrame*) { t.MaximiseAndBack(); }},
        {"a maximise", [this](Placement&, wxFrame* frame) {
             if (!GetParam())
                 return;
             frame->Maximize();
             ASSERT_TRUE(WaitFor([frame] { return frame->IsMaximized(); }));
         }},
    };
    for (const Before& before : befores) {
        SCOPED_TRACE(std::string("after ") + before.name);
        before.show(*this, m_frame);
        ExpectNextDialogCentred();
    }
}

// Session after session with message boxes and a maximise: the window opens where it was left
// and is stored as it stands on the screen.
TEST_P(Placement, TheMainWindowComesBackWhereItWasLeftSessionAfterSession)
{
    const wxRect left(300, 50, 742, 505);
    {
        ConfigGroup group("MainFrame");
        group->Write("posx", static_cast<long>(left.x));
        group->Write("posy", static_cast<long>(left.y));
        group->Write("width", static_cast<long>(left.width));
        group->Write("height", static_cast<long>(left.height));
    }
    for (int session = 1; session <= 3; ++session) {
        SCOPED_TRACE("session " + std::to_string(session));
        OpenPlaced();
        EXPECT_PRED3(Near, Settled(m_frame), left, kPlaceSlack) << Text(Settled(m_frame));
        EndADialog(m_frame);
        ShowBoxAndClose(m_frame);
        MaximiseAndBack();
        EndADialog(m_frame);
        ShowBoxAndClose(m_frame);
        EXPECT_PRED3(Near, Settled(m_frame), left, kPlaceSlack) << Text(Settled(m_frame));
        Close();
        ConfigGroup group("MainFrame");
        const wxRect stored(group->ReadLong("posx", -1), group->ReadLong("posy", -1),
                            group->ReadLong("width", -1), group->ReadLong("height", -1));
        EXPECT_PRED3(Near, stored, left, kPlaceSlack) << "stored " << Text(stored);
    }
}

INSTANTIATE_TEST_SUITE_P(WindowManager, Placement, ::testing::Bool(), WithOrWithout);

} // namespace
