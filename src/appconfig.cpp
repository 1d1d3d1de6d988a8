/*
 * Builds the configuration path beside the executable, and installs or removes the process-wide
 * wxWidgets file configuration.
 */
#include "appconfig.h"

#include "cp1252.h"

#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/stdpaths.h>

wxString ConfigPathBesideExecutable()
{
    const wxFileName exe(wxStandardPaths::Get().GetExecutablePath());
    return wxFileName(exe.GetPath(), "tarvela.ini").GetFullPath();
}

void InstallConfig(const wxString& path)
{
    wxFileConfig* config = new wxFileConfig(wxString(), wxString(), path, wxString(),
                                            wxCONFIG_USE_LOCAL_FILE, Cp1252Conv());
    // A stored "$HOME" is a value, not a variable.
    config->SetExpandEnvVars(false);
    // Set returns the configuration it replaces, which is deleted here; the first install replaces
    // none.
    delete wxConfigBase::Set(config);
}

void RemoveConfig()
{
    delete wxConfigBase::Set(nullptr);
}
