#include "textctrloutstream.h"

#include "cp1252.h"
#include "ids.h"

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
    : wxTimer(text->GetParent(), ID_REPEATING_TIMER), m_text(text),
      m_chunk(new char[MemoryStream::kCapacity])
{
    Start(100);
}

TextCtrlOutStream::~TextCtrlOutStream()
{
    Stop();
}

int TextCtrlOutStream::Write(const void* data, int size)
{
    return m_fifo.Write(data, size);
}

void TextCtrlOutStream::Notify()
{
    // One read takes what the ring holds now and no more, so a fast writer cannot keep the main
    // thread here.
    const int n = m_fifo.Read(m_chunk.get(), MemoryStream::kCapacity);
    if (n <= 0)
        return;
    // The chunk goes in with one append, drawn once. No freeze around it: freezing a GTK text view
    // takes its whole text out and lays all of it out again on the thaw, which stalls the window
    // for longer the more text it holds.
    const bool shown = m_text->IsShown();
    const int linesBefore = shown ? m_text->GetNumberOfLines() : -1;
    m_text->AppendText(MakePrintable(m_chunk.get(), n));
    if (shown) {
        const int lines = m_text->GetNumberOfLines();
        m_text->ScrollLines(lines - linesBefore);
        const long start = m_text->XYToPosition(0, lines - 1);
        if (start >= 0)
            m_text->SetSelection(start, start);
    }
}
