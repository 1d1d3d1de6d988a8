#ifndef TARVELA_PLACEMENT_H
#define TARVELA_PLACEMENT_H

#include <wx/gdicmn.h>

class wxEvent;
class wxTopLevelWindow;

// A stored window rectangle brought onto a display's area: no larger than the area, and
// moved as little as needed to lie inside it.
wxRect FitOnArea(const wxRect& stored, const wxRect& area);

// Where a top-level window is left, to bring it back there: its rectangle (frame included, as
// GetRect gives it) while neither maximised nor iconised, and whether it is maximised.
//
// Under a window manager GTK maps a window before moving it where it was asked to go, and the
// manager places it by its own rules; so the position is asked for again once the window has
// been placed (its first move or activation after showing), and the window is maximised only
// once it has its size (the manager comes back from maximised to the last size it saw).
class WindowPlacement
{
public:
    explicit WindowPlacement(wxTopLevelWindow* window);
    ~WindowPlacement();
    WindowPlacement(const WindowPlacement&) = delete;
    WindowPlacement& operator=(const WindowPlacement&) = delete;

    // Before the window is first shown.
    void Restore(const wxRect& rect, bool maximized);
    // The rectangle to store: the window's own, or the one it had before it was maximised or
    // iconised; and whether it is maximised.
    wxRect NormalRect() const;
    bool Maximized() const;

private:
    void OnChange(wxEvent& event);

    wxTopLevelWindow* m_window;
    wxRect m_normal;
    // Until a window manager has placed the shown window.
    bool m_placing;
    // To be maximised once placed.
    bool m_maximize;
    // As last seen shown.
    bool m_maximized;
};

#endif
