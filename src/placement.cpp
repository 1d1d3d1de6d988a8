#include "placement.h"
#include "widgets/wholewindow.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <algorithm>
#include <wx/toplevel.h>
#include <wx/utils.h>

namespace {

// Whether a window manager runs on the display: one that follows the desktop conventions names
// its check window on the root window. Without one a window goes where it is asked to.
bool WindowManagerRuns()
{
    Display* display = wxGetX11Display();
    if (!display)
        return false;
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None)
        return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const bool found = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                                          XA_WINDOW, &type, &format, &count, &after, &data) == Success &&
                       count == 1;
    if (data)
        XFree(data);
    return found;
}

} // namespace

wxRect FitOnArea(const wxRect& stored, const wxRect& area)
{
    const int width = std::min(stored.width, area.width);
    const int height = std::min(stored.height, area.height);
    const int x = std::max(area.x, std::min(stored.x, area.x + area.width - width));
    const int y = std::max(area.y, std::min(stored.y, area.y + area.height - height));
    return wxRect(x, y, width, height);
}

WindowPlacement::WindowPlacement(wxTopLevelWindow* window)
    : m_window(window), m_placing(false), m_maximize(false), m_maximized(false)
{
    m_window->Bind(wxEVT_MOVE, &WindowPlacement::OnChange, this);
    m_window->Bind(wxEVT_SIZE, &WindowPlacement::OnChange, this);
    m_window->Bind(wxEVT_ACTIVATE, &WindowPlacement::OnChange, this);
}

WindowPlacement::~WindowPlacement()
{
    m_window->Unbind(wxEVT_MOVE, &WindowPlacement::OnChange, this);
    m_window->Unbind(wxEVT_SIZE, &WindowPlacement::OnChange, this);
    m_window->Unbind(wxEVT_ACTIVATE, &WindowPlacement::OnChange, this);
}

void WindowPlacement::Restore(const wxRect& rect, bool maximized)
{
    m_normal = rect;
    m_maximize = maximized;
    m_window->SetSize(rect);
    m_placing = WindowManagerRuns();
}

// A hidden window (one closed while its link ends) has lost its frame: it is as it was last seen.
wxRect WindowPlacement::NormalRect() const
{
    const bool normal = m_window->IsShown() && !m_window->IsMaximized() && !m_window->IsIconized();
    return normal ? FrameRect(m_window) : m_normal;
}

bool WindowPlacement::Maximized() const
{
    return m_window->IsShown() ? m_window->IsMaximized() : m_maximized;
}

void WindowPlacement::OnChange(wxEvent& event)
{
    event.Skip();
    if (!m_window->IsShown())
        return;
    if (m_placing) {
        // The sizes a window manager gives on the way are no one's choice.
        if (event.GetEventType() == wxEVT_SIZE)
            return;
        m_placing = false;
        if (FrameRect(m_window).GetPosition() != m_normal.GetPosition())
            MoveFrame(m_window, m_normal.GetPosition());
    }
    m_maximized = m_window->IsMaximized();
    if (m_maximized || m_window->IsIconized())
        return;
    if (m_maximize) {
        // GTK gives the window its size only after the manager has mapped it.
        if (m_window->GetSize() == m_normal.GetSize()) {
            m_maximize = false;
            m_window->Maximize();
        }
        return;
    }
    m_normal = m_window->GetRect();
}
