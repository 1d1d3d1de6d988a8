#ifndef TARVELA_SAVETEMPORARY_H
#define TARVELA_SAVETEMPORARY_H

#include <wx/string.h>

class wxWindow;

// Copies a finished temporary file over target and then deletes it. A target that is the
// temporary file itself is left as it is: the only copy is never deleted. A copy that fails is
// reported to the user ("Error al copiar ...") and keeps the temporary file; false then.
bool MoveTemporaryFile(const wxString& temp, const wxString& target);

// Offers to save a finished temporary file under a name of the user's choice. The save dialog
// starts in the folder stored under "path" of the configuration group, which keeps the folder
// chosen. Cancelled: nothing is stored and the temporary file stays.
void SaveTemporaryFile(wxWindow* parent, const wxString& temp, const wxString& group,
                       const wxString& defaultName, const wxString& wildcard);

#endif
