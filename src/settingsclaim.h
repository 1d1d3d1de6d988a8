#ifndef TARVELA_SETTINGSCLAIM_H
#define TARVELA_SETTINGSCLAIM_H

#include <wx/defs.h> // before snglinst.h, which needs its settings
#include <wx/snglinst.h>
#include <wx/string.h>

// One copy of the program per settings file. While it lives, it claims the settings file for
// this process through a lock file in the home folder, named after the settings file's real
// path: copies of the program in different folders never meet, and the claim of a copy that
// died counts for nothing. A claim that cannot be made (no home folder to write in) stops no
// copy.
class SettingsClaim
{
public:
    explicit SettingsClaim(const wxString& settingsPath);
    SettingsClaim(const SettingsClaim&) = delete;
    SettingsClaim& operator=(const SettingsClaim&) = delete;

    // Another running copy of the program holds the same settings file.
    bool HeldElsewhere() const;

private:
    wxSingleInstanceChecker m_checker;
};

#endif
