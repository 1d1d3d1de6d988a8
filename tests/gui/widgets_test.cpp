#include "animationpanel.h"
#include "dropdowntool.h"
#include "guitest.h"

#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/sizer.h>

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
    panel->InvalidateBestSize();
    EXPECT_EQ(panel->GetBestSize(), wxSize(32, 20));
    m_frame->Show();
    RunEvents(250); // ticks paint without frames' trouble
}

TEST_F(Widgets, DropDownToolWithoutMenuIgnoresClicks)
{
    wxDropDownTool* tool = new wxDropDownTool(m_frame, wxID_ANY, nullptr);
    EXPECT_EQ(tool->GetBitmap().GetSize(), wxSize(13, 16));
    m_frame->Show();
    wxMouseEvent click(wxEVT_LEFT_DOWN);
    click.SetEventObject(tool);
    EXPECT_TRUE(tool->GetEventHandler()->ProcessEvent(click)); // handled, and nothing opens
}

} // namespace
