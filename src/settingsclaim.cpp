#include "settingsclaim.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <wx/filename.h>
#include <wx/log.h>

namespace {

// The lock file's name: a hash of the settings file's real path, so that links and other
// spellings of its folder name the same claim.
wxString LockName(const wxString& settingsPath)
{
    const wxFileName file(settingsPath);
    std::string path(file.GetPath().fn_str());
    if (char* real = ::realpath(path.c_str(), nullptr)) {
        path = real;
        std::free(real);
    }
    path += "/" + std::string(file.GetFullName().fn_str());
    uint64_t hash = 14695981039346656037ull; // 64-bit FNV-1a
    for (unsigned char c : path) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return wxString::Format(".tarvela-%016llx.lock", static_cast<unsigned long long>(hash));
}

} // namespace

SettingsClaim::SettingsClaim(const wxString& settingsPath)
{
    // The toolkit's own complaints about a lock it cannot make would only puzzle the user.
    wxLogNull quiet;
    m_checker.Create(LockName(settingsPath));
}

bool SettingsClaim::HeldElsewhere() const
{
    wxLogNull quiet;
    return m_checker.IsAnotherRunning();
}
