#ifndef TARVELA_DROPDOWNTOOL_H
#define TARVELA_DROPDOWNTOOL_H

#include <wx/generic/statbmpg.h>
#include <wx/menu.h>

// Arrow beside a toolbar tool; a left click pops up its menu right under it. The generic static
// bitmap is used because the native one on GTK has no window of its own and gets no clicks.
class wxDropDownTool : public wxGenericStaticBitmap
{
public:
    // Takes ownership of menu (which may be null: clicks then do nothing).
    wxDropDownTool(wxWindow* parent, wxWindowID id, wxMenu* menu);
    ~wxDropDownTool() override;

    wxMenu* GetMenu() const { return m_menu; }

private:
    void OnLeftDown(wxMouseEvent& event);
    void OnMenu(wxCommandEvent& event);

    wxMenu* m_menu;
    int m_chosen = wxID_NONE;

    wxDECLARE_EVENT_TABLE();
};

#endif
