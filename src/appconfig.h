#ifndef TARVELA_APPCONFIG_H
#define TARVELA_APPCONFIG_H

#include <wx/string.h>

// "tarvela.ini" in the folder of the running executable (its real path, links resolved).
wxString ConfigPathBesideExecutable();

// Makes a file configuration on path, read and written in Windows-1252, the process-wide one.
void InstallConfig(const wxString& path);

// Takes the process-wide configuration away and deletes it, which writes it when it changed.
void RemoveConfig();

#endif
