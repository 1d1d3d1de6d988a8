#ifndef TARVELA_SAVETEMPORARY_H
#define TARVELA_SAVETEMPORARY_H

#include <wx/string.h>

class wxWindow;

// Copies a finished temporary file over target and then deletes it. The copy is written into a
// new file in target's folder that then takes target's place, so a copy that fails halfway
// leaves target as it was. Only a plain file is replaced, and only one that may be written (see
// FileWriteProblem). A target that is the temporary file itself is left as it is: the only
// copy is never deleted. False when the copy failed: error then says so, for the message log,
// and the temporary file stays.
bool MoveTemporaryFile(const wxString& temp, const wxString& target, wxString* error);

// Why target cannot be filled through that copy, said for the message log ("No se puede escribir
// en el fichero ..."); empty when it can. A new file must be possible in target's folder, and
// where target is there it must be a plain file that may be written: a file without any write
// permission counts as read-only also for the superuser, and an immutable one is refused.
wxString FileWriteProblem(const wxString& target);

// Offers to save a finished temporary file under a name of the user's choice, asking before an
// existing file is replaced. The save dialog starts in the folder stored under "path" of the
// configuration group, which keeps the folder chosen. True when saved; cancelled, nothing is
// stored and the temporary file stays; a failed copy is said in error.
bool SaveTemporaryFile(wxWindow* parent, const wxString& temp, const wxString& group,
                       const wxString& defaultName, const wxString& wildcard, wxString* error);

// Moves a temporary file that holds something to a name of its own beside it, which no later
// transfer empties: the temporary file's name, the date and time of its last change, and the
// extension ("data.temp" becomes "data-20240611-093015.dat"). Returns the path it now has; empty
// when there was nothing to keep, or when it could not be moved (error then says why).
wxString SetAsideTemporaryFile(const wxString& temp, const wxString& extension, wxString* error);

#endif
