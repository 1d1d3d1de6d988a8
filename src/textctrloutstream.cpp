#include "textctrloutstream.h"

#include "ids.h"
#include "newestlines.h"
#include "streams/cp1252.h"

namespace {

// What the hand-over holds at most: the lines the control keeps, or this many bytes of them.
const size_t kHeldBytes = 1 << 20;

} // namespace

wxString MakePrintable(const char* data, int size)
{
    wxString text;
    text.reserve(size > 0 ? size : 0);
    for (int i = 0; i < size; ++i) {
        const unsigned char byte = static_cast<unsigned char>(data[i]);
        const bool keep = byte == '\r' || byte == '\n' || byte > 31;
        text += keep ? wxUniChar(Cp1252ToUnicode(byte)) : wxUniChar('.');
    }
    return text;
}

TextCtrlOutStream::TextCtrlOutStream(wxTextCtrl* text)
    : wxTimer(text->GetParent(), ID_REPEATING_TIMER), m_text(text), m_lines(kViewLines, kHeldBytes)
{
    Start(100);
}

TextCtrlOutStream::~TextCtrlOutStream()
{
    Stop();
}

int TextCtrlOutStream::Write(const void* data, int size)
{
    if (data && size > 0)
        m_lines.Write(static_cast<const char*>(data), static_cast<size_t>(size));
    return size;
}

void TextCtrlOutStream::Notify()
{
    const LineHandOver::Taken taken = m_lines.Take();
    if (m_text->GetLastPosition() != m_end)
        m_unfinished = 0;
    if (taken.dropUnfinished && m_unfinished > 0) {
        m_text->Remove(m_end - m_unfinished, m_end);
        m_unfinished = 0;
        m_end = m_text->GetLastPosition();
    }
    if (taken.text.empty())
        return;
    // One append, drawn once. No freeze around it: freezing a GTK text view takes its whole text
    // out and lays all of it out again on the thaw.
    const wxString text = MakePrintable(taken.text.data(), static_cast<int>(taken.text.size()));
    AppendNewestLines(m_text, text);
    const size_t lineEnd = text.find_last_of('\n');
    m_unfinished = lineEnd == wxString::npos ? m_unfinished + static_cast<long>(text.length())
                                             : static_cast<long>(text.length() - lineEnd - 1);
    m_end = m_text->GetLastPosition();
    if (m_text->IsShown()) {
        const long start = m_text->XYToPosition(0, m_text->GetNumberOfLines() - 1);
        if (start >= 0)
            m_text->SetSelection(start, start);
        m_text->ShowPosition(m_end);
    }
}
