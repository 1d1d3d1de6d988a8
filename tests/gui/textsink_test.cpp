#include "guitest.h"
#include "textctrloutstream.h"
#include "wholewindow.h"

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

TEST_F(TextSink, AFullRingKeepsWhatFitsAndTheNextTickMovesAllOfIt)
{
    std::string block;
    while (block.size() < 102401)
        block += std::string(79, 'x') + '\n';
    block.resize(102401);
    EXPECT_EQ(m_sink->Write(block.data(), static_cast<int>(block.size())), 102400);
    ASSERT_TRUE(WaitFor([this] { return m_text->GetLastPosition() > 0; }));
    RunEvents(250);
    EXPECT_EQ(m_text->GetLastPosition(), 102400);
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
