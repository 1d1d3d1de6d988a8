#include "guitest.h"
#include "newestlines.h"
#include "textctrloutstream.h"
#include "widgets/wholewindow.h"

#include <algorithm>
#include <string>
#include <thread>
#include <wx/frame.h>
#include <wx/textctrl.h>

namespace {

class TextSink : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // The program's kind of window: a bare one gets its real size only once shown.
        m_frame = new WholeFrame(nullptr, wxID_ANY, "sink", wxDefaultPosition, wxDefaultSize,
                                 wxDEFAULT_FRAME_STYLE);
        m_text = new wxTextCtrl(m_frame, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                                wxTE_MULTILINE | wxTE_READONLY | wxTE_RICH2);
        m_frame->Show();
        m_sink.reset(new TextCtrlOutStream(m_text));
    }
    void TearDown() override
    {
        m_sink.reset();
        GuiTest::TearDown();
    }

    wxFrame* m_frame;
    wxTextCtrl* m_text;
    ReleasePtr<TextCtrlOutStream> m_sink;
};

TEST_F(TextSink, WriteFromAnotherThreadReachesTheControl)
{
    std::thread worker([this] {
        const char reply[] = "OK\r\n\x01\xE9";
        EXPECT_EQ(m_sink->Write(reply, 6), 6);
    });
    worker.join();
    ASSERT_TRUE(WaitFor([this] { return !m_text->IsEmpty(); }));
    EXPECT_EQ(m_text->GetValue(), wxString::FromUTF8("OK\r\n.\xC3\xA9"));
}

// Lines of different lengths that carry their numbers, from..to-1.
std::string NumberedLines(int from, int to)
{
    std::string text;
    for (int i = from; i < to; ++i)
        text += "registro " + std::to_string(i) + " " + std::string(i % 37, '0') + "\n";
    return text;
}

// Far more lines than the view keeps, in writes that cut lines anywhere: the view ends with the
// newest lines, whole, and no more of them than it keeps.
TEST_F(TextSink, MoreLinesThanTheViewKeepsLeaveTheNewestWhole)
{
    const int kLines = 3 * kViewLines;
    const std::string text = NumberedLines(0, kLines);
    std::thread worker([&] {
        for (size_t at = 0; at < text.size(); at += 777) {
            const int n = static_cast<int>(std::min<size_t>(777, text.size() - at));
            EXPECT_EQ(m_sink->Write(text.data() + at, n), n);
        }
    });
    worker.join();
    const wxString newest = NumberedLines(kLines - kViewLines, kLines);
    ASSERT_TRUE(WaitFor([&] { return m_text->GetValue().EndsWith(NumberedLines(kLines - 1, kLines)); }));
    RunEvents(250);
    EXPECT_EQ(m_text->GetValue(), newest);
    EXPECT_EQ(m_text->GetNumberOfLines(), kViewLines + 1) << "the empty line after the last line end";
}

// The head of a line is on view when its rest is dropped with older lines: the head goes too,
// so that no line shows made of two.
TEST_F(TextSink, AHeadWhoseRestIsDroppedLeavesTheView)
{
    m_sink->Write("registro parte", 14);
    ASSERT_TRUE(WaitFor([this] { return !m_text->IsEmpty(); }));
    const std::string rest = " final\n" + NumberedLines(0, 2 * kViewLines);
    m_sink->Write(rest.data(), static_cast<int>(rest.size()));
    const wxString newest = NumberedLines(kViewLines, 2 * kViewLines);
    ASSERT_TRUE(WaitFor([&] { return m_text->GetValue().EndsWith(NumberedLines(2 * kViewLines - 1, 2 * kViewLines)); }));
    RunEvents(250);
    EXPECT_EQ(m_text->GetValue(), newest);
}

TEST_F(TextSink, ShownControlScrollsToItsLastLine)
{
    const std::string lines = "uno\ndos\ntres\n";
    m_sink->Write(lines.data(), static_cast<int>(lines.size()));
    ASSERT_TRUE(WaitFor([this] { return !m_text->IsEmpty(); }));
    long from, to;
    m_text->GetSelection(&from, &to);
    EXPECT_EQ(from, to);
    EXPECT_EQ(from, m_text->XYToPosition(0, m_text->GetNumberOfLines() - 1));
}

TEST_F(TextSink, ReleasedRightAfterAWriteDropsTheBytes)
{
    m_sink->Write("lost", 4);
    m_sink.reset();
    RunEvents(250);
    EXPECT_TRUE(m_text->IsEmpty());
}

} // namespace
