/*
 * Draws a link's captured traffic into a window. A 100 ms timer merges new capture data and, when
 * anything came, marks the view dirty and asks for a repaint; a resize does the same. Painting
 * goes through a bitmap at least as large as the display. Draw redraws that bitmap only when it is
 * dirty: it lays out the merged bytes with LayoutTraffic, then paints continuation rows, text
 * coloured by direction and a grey fill below the layout's last row.
 */
#include "logportview.h"

#include "continuacion.xpm"
#include "ids.h"
#include "streams/cp1252.h"
#include "trafficlayout.h"
#include "widgets/fonts.h"

#include <wx/dcbuffer.h>
#include <wx/display.h>

namespace {

wxColour DirectionColour(int direction)
{
    // Incoming bytes get one colour; any other direction gets the other.
    return direction == LOGPACKET_IN ? wxColour(180, 0, 0) : wxColour(0, 0, 180);
}

} // namespace

wxIMPLEMENT_ABSTRACT_CLASS(wxLogPortView, wxWindow);

wxBEGIN_EVENT_TABLE(wxLogPortView, wxWindow)
    EVT_PAINT(wxLogPortView::OnPaint)
    EVT_SIZE(wxLogPortView::OnSize)
    EVT_TIMER(ID_REPEATING_TIMER, wxLogPortView::OnTimer)
wxEND_EVENT_TABLE()

wxLogPortView::wxLogPortView(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                             const wxSize& size, long style)
    : wxWindow(parent, id, pos, size, style, "panel"), m_timer(this, ID_REPEATING_TIMER),
      m_bitmap(new wxBitmap(wxGetDisplaySize())), m_dirty(true)
{
    // wxBG_STYLE_PAINT means OnPaint covers the whole window, with no erase of the background
    // before it.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    m_timer.Start(100);
}

wxLogPortView::~wxLogPortView()
{
    m_timer.Stop();
}

void wxLogPortView::OnPaint(wxPaintEvent&)
{
    // The surface outgrows the display only when the window does (several screens).
    const wxSize client = GetClientSize();
    // The bitmap only grows: each side becomes the larger of its current size and the client's.
    if (client.x > m_bitmap->GetWidth() || client.y > m_bitmap->GetHeight()) {
        m_bitmap.reset(new wxBitmap(std::max(client.x, m_bitmap->GetWidth()),
                                    std::max(client.y, m_bitmap->GetHeight())));
        m_dirty = true;
    }
    // The buffered DC draws on m_bitmap and then copies it to the window, so when Draw skips a
    // clean view, the previous picture is shown again.
    wxBufferedPaintDC dc(this, *m_bitmap);
    Draw(dc);
}

void wxLogPortView::OnSize(wxSizeEvent&)
{
    m_dirty = true;
    Refresh(false);
}

void wxLogPortView::OnTimer(wxTimerEvent&)
{
    if (m_logData && m_logData->Merge()) {
        m_dirty = true;
        Refresh(false);
    }
}

void wxLogPortView::Draw(wxDC& dc)
{
    // Clearing the flag first means that only a later merge or resize triggers a new redraw.
    if (!m_dirty)
        return;
    m_dirty = false;
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    if (!m_logData)
        return;

    const wxSize client = GetClientSize();
    dc.SetFont(MakeFont(10, wxFONTFAMILY_MODERN, wxFONTWEIGHT_BOLD, "Lucida Sans Typewriter"));
    // The width and height of "X" serve as the cell for every byte, and they are the cell sizes
    // passed to LayoutTraffic.
    const wxSize cell = dc.GetTextExtent("X");
    static const wxBitmap mark(continuacion_xpm);
    const TrafficMetrics metrics{client.x, client.y, cell.x, cell.y, mark.GetWidth()};
    const TrafficLayout layout =
        LayoutTraffic(m_logData->m_merged.begin(), m_logData->m_merged.end(), metrics);

    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxColour(220, 220, 220)));
    for (int y : layout.continuationRows) {
        // Each continuation row gets a grey band across the full width, with the mark drawn at its
        // left edge.
        dc.DrawRectangle(0, y, client.x, cell.y);
        dc.DrawBitmap(mark, 0, y, true);
    }
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    const bool fixedPitch = dc.GetFont().IsFixedWidth();
    for (const TrafficRun& run : layout.runs) {
        dc.SetTextForeground(DirectionColour(run.direction));
        const wxString text = Cp1252ToWx(run.text);
        // With a fixed-pitch font, each character already takes one cell, so the run is drawn in
        // one call.
        if (fixedPitch) {
            dc.DrawText(text, run.x, run.y);
            continue;
        }
        // One cell per byte, also where the font draws characters of other widths.
        for (size_t i = 0; i < text.length(); ++i)
            dc.DrawText(text[i], run.x + static_cast<int>(i) * cell.x, run.y);
    }
    // A negative fillTop means the layout asks for no fill.
    if (layout.fillTop >= 0) {
        dc.SetBrush(wxBrush(wxColour(180, 180, 180)));
        dc.DrawRectangle(0, layout.fillTop, client.x, client.y - layout.fillTop);
    }
}
