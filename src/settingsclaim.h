#ifndef TARVELA_SETTINGSCLAIM_H
#define TARVELA_SETTINGSCLAIM_H

#include <sys/types.h>
#include <wx/string.h>

// One copy of the program per settings file. While it lives, it claims the settings file for
// this process with a kernel lock (flock) on the folder that holds the file. The lock goes with
// the process, killed or not, and no program it starts keeps it: no stale claim outlives a copy
// and none is mistaken for another's. It makes and writes no file, so it holds in a read-only
// folder whatever the home folder is; another spelling of the folder (a link) is the same
// folder, and copies installed in different folders never meet.
class SettingsClaim
{
public:
    explicit SettingsClaim(const wxString& settingsPath);
    ~SettingsClaim();
    SettingsClaim(const SettingsClaim&) = delete;
    SettingsClaim& operator=(const SettingsClaim&) = delete;

    // This process holds the settings file.
    bool Held() const;
    // Another process holds it. Neither this nor Held(): the claim could not be made.
    bool HeldElsewhere() const;
    // When the claim is not this process's, what the technician is told: who holds the folder,
    // or why it could not be locked.
    wxString Message() const;

private:
    wxString m_settings;
    wxString m_folder;
    int m_lock = -1;
    int m_error = 0;
    // The process that holds the folder, when the kernel names it.
    pid_t m_holder = 0;
};

// Whether this copy may go on to read and write its files. Before any is touched: a copy whose
// settings file another one holds says so and may not; when the claim could not be made, the
// technician is asked.
bool MayUseSettings(const SettingsClaim& claim);

#endif
