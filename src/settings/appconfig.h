#ifndef TARVELA_APPCONFIG_H
#define TARVELA_APPCONFIG_H

#include <wx/string.h>

// "tarvela.ini" in the folder of the running executable (its real path, links resolved).
wxString ConfigPathBesideExecutable();

// Makes a file configuration on path, read and written in Windows-1252, the process-wide one.
// Nothing here shows an error box: a file that cannot be read leaves the defaults (and is not
// written over), lines that are no settings are ignored (and written back as they stand), and
// the returned text says what could not be read or will not be saved, for the message log
// (empty when all is well).
wxString InstallConfig(const wxString& path);

// Takes the process-wide configuration away and deletes it, first writing its file when its
// text changed and the file may be written. A failed write is told on standard error: no
// window is left to say it.
void RemoveConfig();

#endif
