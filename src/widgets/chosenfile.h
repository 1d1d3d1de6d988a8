#ifndef TARVELA_CHOSENFILE_H
#define TARVELA_CHOSENFILE_H

#include <wx/filedlg.h>
#include <wx/filename.h>

// The file accepted in a file dialog. GTK's dialog knows its full path only once it has been
// on the screen; its folder and name are known also when it was answered without showing.
inline wxString ChosenFile(const wxFileDialog& dialog)
{
    const wxString path = dialog.GetPath();
    return path.empty() ? wxFileName(dialog.GetDirectory(), dialog.GetFilename()).GetFullPath()
                        : path;
}

#endif
