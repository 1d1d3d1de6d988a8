/*
 * Exercises two custom widgets on a parentless frame made fresh for each test: the animation
 * panel's best size before and after it holds a frame, and the drop-down tool's answer to a left
 * click with and without a menu. The last test checks that a menu choice made inside the popup's
 * own event loop reaches the frame's handler only once the popup has closed, so the pick is driven
 * by a one-shot timer that must fire inside that loop.
 */
#include "guitest.h"
#include "widgets/animationpanel.h"
#include "widgets/dropdowntool.h"

#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

namespace {

class Widgets : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        m_frame = new wxFrame(nullptr, wxID_ANY, "widgets");
    }

    wxFrame* m_frame;
};

TEST_F(Widgets, AnimationPanelBestSize)
{
    wxAnimationPanel* panel = new wxAnimationPanel(m_frame, wxID_ANY, wxDefaultPosition,
                                                   wxDefaultSize, wxTAB_TRAVERSAL, "animationpanel");
    EXPECT_EQ(panel->GetBestSize(), wxSize(48, 48));
    EXPECT_EQ(panel->m_mode, ANIMATION_CENTRED);
    panel->AddFrame(wxBitmap(32, 20));
    // GetBestSize caches its result, so without this call the 48x48 reported before the 32x20
    // bitmap was added would come back again.
    panel->InvalidateBestSize();
    EXPECT_EQ(panel->GetBestSize(), wxSize(32, 20));
    m_frame->Show();
    // Shows the panel and pumps events so its ticks run and paint while one frame is loaded.
    RunEvents(250); // ticks paint without frames' trouble
}

TEST_F(Widgets, DropDownToolWithoutMenuIgnoresClicks)
{
    // A null menu: the click below must still be consumed without opening anything.
    wxDropDownTool* tool = new wxDropDownTool(m_frame, wxID_ANY, nullptr);
    EXPECT_EQ(tool->GetBitmap().GetSize(), wxSize(13, 16));
    m_frame->Show();
    wxMouseEvent click(wxEVT_LEFT_DOWN);
    click.SetEventObject(tool);
    EXPECT_TRUE(tool->GetEventHandler()->ProcessEvent(click)); // handled, and nothing opens
}

TEST_F(Widgets, DropDownChoiceReachesTheFrameAfterThePopupHasClosed)
{
    wxMenu* menu = new wxMenu();
    menu->Append(1011, "GSM");
    wxDropDownTool* tool = new wxDropDownTool(m_frame, wxID_ANY, menu);
    int chosen = 0;
    // Bound to id 1011 only, so chosen records just that item's command.
    m_frame->Bind(wxEVT_MENU, [&](wxCommandEvent& e) { chosen = e.GetId(); }, 1011);
    m_frame->Show();
    RunEvents(100);

    // Inside the popup's own loop: the user picks the item, and the popup closes.
    wxTimer pick;
    // This fires while the click below is still being processed, inside the popup's loop.
    pick.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        wxCommandEvent item(wxEVT_MENU, 1011);
        tool->GetEventHandler()->ProcessEvent(item);
        EXPECT_EQ(chosen, 0) << "nothing runs while the popup is open";
        // Escape closes the popup, ending its loop so the click's ProcessEvent can return.
        wxUIActionSimulator().Char(WXK_ESCAPE);
    });
    pick.StartOnce(200);
    wxMouseEvent click(wxEVT_LEFT_DOWN);
    click.SetEventObject(tool);
    tool->GetEventHandler()->ProcessEvent(click);
    EXPECT_EQ(chosen, 0) << "nothing runs while the click is handled";
    // WaitFor pumps events until the deferred menu command arrives at the frame.
    EXPECT_TRUE(WaitFor([&] { return chosen == 1011; }));
}

} // namespace
