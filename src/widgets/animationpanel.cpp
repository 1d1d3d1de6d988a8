/*
 * Animates a series of bitmaps on a panel. A timer started at construction fires every 100 ms,
 * steps to the next frame and moves it according to the mode; each paint clears the panel and
 * draws the current frame at the stored position. NextAnimationPosition holds the movement rule
 * apart from the window.
 */
#include "widgets/animationpanel.h"

#include "ids.h"

#include <wx/dcbuffer.h>

wxPoint NextAnimationPosition(int mode, const wxPoint& last, const wxSize& frame,
                              const wxSize& client)
{
    const int w = frame.GetWidth();
    const int cw = client.GetWidth();
    switch (mode) {
    case ANIMATION_SCROLL_RIGHT: {
        const int x = last.x + 10;
        // Steps 10 pixels right and starts again at the left edge once the frame would pass the
        // right one: with a 100-wide client and a 48-wide frame, 50 becomes 60, and 60 + 48 > 100
        // gives 0.
        return wxPoint(x + w > cw || x < 0 ? 0 : x, 0);
    }
    case ANIMATION_SCROLL_LEFT: {
        const int x = last.x - 10;
        // Mirror of the right scroll: past the left edge it restarts with the frame flush to the
        // right edge, at cw - w.
        return wxPoint(x < 0 || x + w > cw ? cw - w : x, 0);
    }
    case ANIMATION_CENTRED:
        return wxPoint((cw - w) / 2, (client.GetHeight() - frame.GetHeight()) / 2);
    default:
        return last;
    }
}

wxBEGIN_EVENT_TABLE(wxAnimationPanel, wxPanel)
    EVT_TIMER(ID_REPEATING_TIMER, wxAnimationPanel::OnTimer)
    EVT_PAINT(wxAnimationPanel::OnPaint)
wxEND_EVENT_TABLE()

wxAnimationPanel::wxAnimationPanel(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                   const wxSize& size, long style, const wxString& name)
    : wxPanel(parent, id, pos, size, style, name), m_mode(ANIMATION_CENTRED),
      m_timer(this, ID_REPEATING_TIMER), m_x(0), m_y(0), m_current(0)
{
    // With a paint-only background the buffered paint clears the panel itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    m_timer.Start(100);
}

wxAnimationPanel::~wxAnimationPanel()
{
    m_timer.Stop();
}

wxSize wxAnimationPanel::DoGetBestSize() const
{
    if (m_frames.empty())
        return wxSize(48, 48);
    const wxBitmap& first = m_frames.front();
    return first.IsOk() ? first.GetSize() : wxSize(0, 0);
}

void wxAnimationPanel::OnTimer(wxTimerEvent&)
{
    if (!m_frames.empty()) {
        m_current = m_current + 1 >= static_cast<int>(m_frames.size()) ? 0 : m_current + 1;
        const wxBitmap& frame = m_frames[m_current];
        const wxSize size = frame.IsOk() ? frame.GetSize() : wxSize(0, 0);
        const wxPoint next = NextAnimationPosition(m_mode, wxPoint(m_x, m_y), size, GetClientSize());
        m_x = next.x;
        m_y = next.y;
    }
    Refresh(false);
}

void wxAnimationPanel::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    // With no frames, or m_current past the end, only the background is drawn.
    if (m_frames.empty() || m_current >= static_cast<int>(m_frames.size()))
        return;
    const wxBitmap& frame = m_frames[m_current];
    if (frame.IsOk())
        dc.DrawBitmap(frame, m_x, m_y, true);
}
