#ifndef TARVELA_ANIMATIONPANEL_H
#define TARVELA_ANIMATIONPANEL_H

#include <vector>
#include <wx/bitmap.h>
#include <wx/panel.h>
#include <wx/timer.h>

enum
{
    ANIMATION_SCROLL_RIGHT = 0,
    ANIMATION_SCROLL_LEFT = 1,
    ANIMATION_CENTRED = 2,
};

// Where the next frame goes: last is the position drawn last, frame the frame's size, client the
// panel's client size. Scrolling modes move 10 pixels a tick and wrap at the edges.
wxPoint NextAnimationPosition(int mode, const wxPoint& last, const wxSize& frame,
                              const wxSize& client);

// Busy indicator: shows its frames one after the other every 100 ms.
class wxAnimationPanel : public wxPanel
{
public:
    wxAnimationPanel(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                     long style, const wxString& name);
    ~wxAnimationPanel() override;

    void AddFrame(const wxBitmap& bitmap) { m_frames.push_back(bitmap); }

    int m_mode;

protected:
    wxSize DoGetBestSize() const override;

private:
    void OnTimer(wxTimerEvent& event);
    void OnPaint(wxPaintEvent& event);

    wxTimer m_timer;
    int m_x;
    int m_y;
    int m_current;
    std::vector<wxBitmap> m_frames;

    wxDECLARE_EVENT_TABLE();
};

#endif
