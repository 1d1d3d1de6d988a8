/*
 * Draws an arrow that pops up its menu on a left click. OnMenu records the item chosen, and that
 * item is then sent to the top-level window as a menu command.
 */
#include "widgets/dropdowntool.h"

#include "dropdown.xpm"

wxBEGIN_EVENT_TABLE(wxDropDownTool, wxGenericStaticBitmap)
    EVT_LEFT_DOWN(wxDropDownTool::OnLeftDown)
    EVT_MENU(wxID_ANY, wxDropDownTool::OnMenu)
wxEND_EVENT_TABLE()

wxDropDownTool::wxDropDownTool(wxWindow* parent, wxWindowID id, wxMenu* menu)
    : wxGenericStaticBitmap(parent, id, wxBitmap(dropdown_xpm), wxDefaultPosition, wxDefaultSize, 0,
                            "staticBitmap"),
      m_menu(menu)
{
}

wxDropDownTool::~wxDropDownTool()
{
    delete m_menu;
}

void wxDropDownTool::OnLeftDown(wxMouseEvent&)
{
    if (!m_menu)
        return;
    // Reset before each popup, so a menu closed without a choice leaves wxID_NONE and nothing is
    // sent.
    m_chosen = wxID_NONE;
    // The menu opens at the arrow's bottom edge, right under it.
    PopupMenu(m_menu, 0, GetClientSize().GetHeight());
    if (m_chosen == wxID_NONE)
        return;
    // The command may rebuild the toolbar and so destroy this tool: it runs once the popup and
    // this handler are over.
    wxWindow* top = wxGetTopLevelParent(this);
    const int id = m_chosen;
    top->CallAfter([top, id] {
        wxCommandEvent command(wxEVT_MENU, id);
        command.SetEventObject(top);
        top->GetEventHandler()->ProcessEvent(command);
    });
}

void wxDropDownTool::OnMenu(wxCommandEvent& event)
{
    m_chosen = event.GetId();
}
