/*
 * Accumulates byte counts from any thread in an atomic total and copies it to a gauge and a label
 * when it changes.
 */
#include "transfers/bytecounter.h"

#include "widgets/wholewindow.h"

#include <algorithm>

ByteCounter::ByteCounter(wxGauge* gauge, wxStaticText* label) : m_gauge(gauge), m_label(label)
{
    Start(100);
}

ByteCounter::~ByteCounter()
{
    Stop();
}

void ByteCounter::Count(int n)
{
    if (n > 0)
        m_total += n;
}

void ByteCounter::Show()
{
    // Read once so gauge and label show the same total even if Count runs meanwhile.
    const int total = m_total;
    if (total == m_shown)
        return;
    m_shown = total;
    if (m_gauge->GetRange() > 0)
        m_gauge->SetValue(std::min(total, m_gauge->GetRange()));
    m_label->SetLabel(wxString::Format("%d bytes", total));
    // A longer count must not leave the window smaller than its contents.
    if (wxTopLevelWindow* window = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(m_label)))
        GrowToContents(window);
}
