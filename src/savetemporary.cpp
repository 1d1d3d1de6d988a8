/*
 * Saves a finished temporary file where the user picks: the save dialog starts in the folder
 * remembered in a configuration group, stores the new folder, and MoveTemporaryFile copies the
 * file there and deletes the temporary one.
 */
#include "savetemporary.h"

#include "chosenfile.h"
#include "configgroup.h"

#include <sys/stat.h>
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

namespace {

// Also through links and other spellings of the same path.
bool SameFile(const wxString& a, const wxString& b)
{
    struct stat sa, sb;
    return ::stat(a.fn_str(), &sa) == 0 && ::stat(b.fn_str(), &sb) == 0 &&
           sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

} // namespace

bool MoveTemporaryFile(const wxString& temp, const wxString& target)
{
    if (SameFile(temp, target))
        return true;
    if (!wxCopyFile(temp, target, true)) {
        wxLogError("Error al copiar %s en %s", temp, target);
        return false;
    }
    // The removal result is unchecked: the data already sits at target.
    wxRemoveFile(temp);
    return true;
}

void SaveTemporaryFile(wxWindow* parent, const wxString& temp, const wxString& group,
                       const wxString& defaultName, const wxString& wildcard)
{
    ConfigGroup config(group);
    wxFileDialog dialog(parent, "Guardar fichero de datos", config->Read("path", wxString()),
                        defaultName, wildcard, wxFD_SAVE, wxDefaultPosition, wxDefaultSize,
                        "filedlg");
    if (dialog.ShowModal() != wxID_OK)
        return;
    const wxString path = ChosenFile(dialog);
    // Stored before the move, so the folder is remembered even if the copy fails.
    config->Write("path", wxFileName(path).GetPath(wxPATH_GET_VOLUME));
    MoveTemporaryFile(temp, path);
}
