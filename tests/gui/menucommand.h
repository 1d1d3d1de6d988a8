#ifndef TESTS_GUI_MENUCOMMAND_H
#define TESTS_GUI_MENUCOMMAND_H

#include "mainframe.h"

#include <wx/menu.h>

// Sends a menu command of the main window as a click does: false, and nothing sent, when the
// item is disabled.
inline bool MenuCommand(MainFrame& frame, int id)
{
    wxMenuItem* item = frame.GetMenuBar()->FindItem(id);
    if (!item || !item->IsEnabled())
        return false;
    wxCommandEvent command(wxEVT_MENU, id);
    command.SetEventObject(&frame);
    frame.GetEventHandler()->ProcessEvent(command);
    return true;
}

#endif
