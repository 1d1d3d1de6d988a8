#include "mainframe.h"
#include "placement.h"
#include "settings/configgroup.h"
#include "settings/masks.h"

#include <wx/display.h>

namespace {

// The client area of the display the stored position lies on, else of the first one.
wxRect AreaFor(const wxPoint& where)
{
    const int found = wxDisplay::GetFromPoint(where);
    return wxDisplay(found == wxNOT_FOUND ? 0u : static_cast<unsigned>(found)).GetClientArea();
}

} // namespace

void MainFrame::LoadSettings()
{
    {
        ConfigGroup group("MainFrame");
        const long width = group->ReadLong("width", -1);
        const long height = group->ReadLong("height", -1);
        const long posx = group->ReadLong("posx", -1);
        const long posy = group->ReadLong("posy", -1);
        wxRect rect;
        if (width < 0 || height < 0 || posx < 0 || posy < 0) {
            SetSize(wxSize(800, 600));
            Centre(wxBOTH);
            rect = GetRect();
        } else {
            // A geometry stored on a larger or another screen is brought onto this one.
            const wxRect stored(posx, posy, width, height);
            rect = FitOnArea(stored, AreaFor(stored.GetTopLeft()));
        }
        m_placement.Restore(rect, group->ReadLong("maximized", 0) != 0);
        m_equipo = group->ReadLong("equipo", 1) == 0 ? EQUIPO_SELVIO : EQUIPO_ORVANE;
    }
    ConfigGroup masks("Masks");
    const wxString notes = ImportMasks(masks.Get(), ".");
    // Once the window is up: its log cannot take text before that.
    if (!notes.empty())
        CallAfter([this, notes] { Log(notes, true); });
}

void MainFrame::SaveSettings()
{
    ConfigGroup group("MainFrame");
    const wxRect rect = m_placement.NormalRect();
    group->Write("width", static_cast<long>(rect.width));
    group->Write("height", static_cast<long>(rect.height));
    group->Write("posx", static_cast<long>(rect.x));
    group->Write("posy", static_cast<long>(rect.y));
    group->Write("maximized", m_placement.Maximized() ? 1L : 0L);
    group->Write("equipo", static_cast<long>(m_equipo));
}
