#ifndef TARVELA_TEXTCTRLOUTSTREAM_H
#define TARVELA_TEXTCTRLOUTSTREAM_H

#include "memorystream.h"
#include "streams.h"

#include <memory>
#include <wx/textctrl.h>
#include <wx/timer.h>

// One character per byte: CR, LF and every byte above 31 as its Windows-1252 character, any
// other control byte as '.'.
wxString MakePrintable(const char* data, int size);

// Byte sink that shows what is written in a text control. Write may come from any thread and
// only fills a locked ring; a 100 ms timer on the main thread moves the ring into the control.
class TextCtrlOutStream : public wxTimer, public OutStreamInterface
{
public:
    explicit TextCtrlOutStream(wxTextCtrl* text);
    ~TextCtrlOutStream() override;

    void Release() override { delete this; }
    int Write(const void* data, int size) override;
    void Notify() override;

private:
    wxTextCtrl* m_text;
    MemoryStream m_fifo;
    std::unique_ptr<char[]> m_chunk;
};

#endif
