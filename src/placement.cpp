#include "placement.h"

#include <algorithm>
#include <wx/toplevel.h>

wxRect FitOnArea(const wxRect& stored, const wxRect& area)
{
    const int width = std::min(stored.width, area.width);
    const int height = std::min(stored.height, area.height);
    const int x = std::max(area.x, std::min(stored.x, area.x + area.width - width));
    const int y = std::max(area.y, std::min(stored.y, area.y + area.height - height));
    return wxRect(x, y, width, height);
}

WindowPlacement::WindowPlacement(wxTopLevelWindow* window)
    : m_window(window), m_placing(false), m_maximize(false)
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
    m_placing = true;
}

wxRect WindowPlacement::NormalRect() const
{
    return m_window->IsMaximized() || m_window->IsIconized() ? m_normal : m_window->GetRect();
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
        if (m_window->GetPosition() != m_normal.GetPosition())
            m_window->Move(m_normal.GetPosition());
    }
    if (m_window->IsMaximized() || m_window->IsIconized())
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
