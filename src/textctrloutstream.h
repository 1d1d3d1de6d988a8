#ifndef TARVELA_TEXTCTRLOUTSTREAM_H
#define TARVELA_TEXTCTRLOUTSTREAM_H

#include "streams/linehandover.h"
#include "streams/streams.h"

#include <wx/textctrl.h>
#include <wx/timer.h>

// One character per byte: CR, LF and every byte above 31 as its Windows-1252 character, any
// other control byte as '.'.
wxString MakePrintable(const char* data, int size);

// Byte sink that shows the newest lines of what is written in a text control. Write may come
// from any thread and only hands the text over; a 100 ms timer on the main thread moves it into
// the control. The hand-over holds no more lines than the control keeps, so a tick appends no
// more than that: a fast link brings far more than anyone can read as it scrolls by, and every
// line costs the window its layout. What does not fit is left out in whole lines, the oldest
// first, never part of one.
class TextCtrlOutStream : public wxTimer, public OutStreamInterface
{
public:
    explicit TextCtrlOutStream(wxTextCtrl* text);
    ~TextCtrlOutStream() override;

    void Release() override { delete this; }
    // Takes every byte.
    int Write(const void* data, int size) override;
    void Notify() override;

private:
    wxTextCtrl* m_text;
    LineHandOver m_lines;
    // Characters after the control's last line end that came from here, and where the control
    // ended after them: a control changed since (cleared) holds none of them any more.
    long m_unfinished = 0;
    long m_end = 0;
};

#endif
