/*
 * Checks what wxLogPortView draws by reading pixels back from a grab of it. The fixture puts the
 * view alone in a 400x300 frame, stretched by a vertical sizer, and each test scans pixel rows of
 * the grabbed image. With no capture, a middle row is expected white and free of grey
 * (180,180,180). Once a LogPortData with one received and one sent packet is attached and merged,
 * a low row is expected grey and the upper half is expected to hold red and blue.
 */
#include "guitest.h"
#include "logportview.h"
#include "ports/logportdata.h"

#include <wx/frame.h>
#include <wx/sizer.h>

namespace {

class TrafficView : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        m_frame = new wxFrame(nullptr, wxID_ANY, "traffic", wxPoint(0, 0), wxSize(400, 300));
        m_view = new wxLogPortView(m_frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0);
        wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(m_view, 1, wxEXPAND);
        m_frame->SetSizer(sizer);
        m_frame->Show();
        m_frame->Layout();
    }

    // The colours found on the pixel row y of the view.
    bool RowHas(const wxImage& image, int y, const wxColour& colour)
    {
        // Compares red, green and blue exactly and ignores alpha; the first matching pixel ends
        // the scan.
        for (int x = 0; x < image.GetWidth(); ++x) {
            if (image.GetRed(x, y) == colour.Red() && image.GetGreen(x, y) == colour.Green() &&
                image.GetBlue(x, y) == colour.Blue())
                return true;
        }
        return false;
    }

    wxFrame* m_frame;
    wxLogPortView* m_view;
};

TEST_F(TrafficView, WhiteWithoutACapture)
{
    const wxImage image = GrabWindow(m_view);
    const int y = image.GetHeight() / 2;
    EXPECT_TRUE(RowHas(image, y, *wxWHITE));
    EXPECT_FALSE(RowHas(image, y, wxColour(180, 180, 180)));
}

TEST_F(TrafficView, NewTrafficIsDrawnReceivedRedSentBlueGreyBelow)
{
    boost::shared_ptr<LogPortData> capture(new LogPortData);
    m_view->m_logData = capture;
    capture->Add(LOGPACKET_IN, "OK\r\n", 4);
    capture->Add(LOGPACKET_OUT, "AB", 2);
    // The grab is taken only after the capture has merged both packets, so the view has something
    // to draw.
    ASSERT_TRUE(WaitFor([&] { return !capture->m_merged.empty(); }));
    const wxImage image = GrabWindow(m_view);
    const int row = image.GetHeight() - 2; // well below the third row
    EXPECT_TRUE(RowHas(image, row, wxColour(180, 180, 180)));

    bool red = false, blue = false;
    for (int y = 0; y < image.GetHeight() / 2; ++y) {
        red = red || RowHas(image, y, wxColour(180, 0, 0));
        blue = blue || RowHas(image, y, wxColour(0, 0, 180));
    }
    EXPECT_TRUE(red);
    EXPECT_TRUE(blue);
    SaveScreenshot(m_view, "traffic-view");
}

} // namespace
