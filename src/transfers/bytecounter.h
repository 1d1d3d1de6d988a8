#ifndef TARVELA_BYTECOUNTER_H
#define TARVELA_BYTECOUNTER_H

#include <atomic>
#include <wx/gauge.h>
#include <wx/stattext.h>
#include <wx/timer.h>

// The byte count of a program transfer. Count runs on the worker thread; the total reaches the
// controls on the GUI thread, every 100 ms and on Show: the label as "%d bytes", the gauge only
// when it has a range, and never beyond it; the window grows when the longer count needs it.
class ByteCounter : public wxTimer
{
public:
    ByteCounter(wxGauge* gauge, wxStaticText* label);
    ~ByteCounter() override;

    // A count of 0 or less (the end or an error of a source) changes nothing.
    void Count(int n);
    void Show();
    void Notify() override { Show(); }

private:
    std::atomic<int> m_total{0};
    wxGauge* m_gauge;
    wxStaticText* m_label;
    int m_shown = -1;
};

#endif
