/*
 * Lists the serial device paths that exist, one glob pattern per kind, and returns them as wx
 * strings: kinds in the pattern order, each kind sorted on its own.
 */
#include "connection/serialdevices.h"

#include <algorithm>
#include <glob.h>
#include <string>

std::vector<wxString> ListSerialDevices()
{
    std::vector<wxString> devices;
    for (const char* pattern : {"/dev/ttyS*", "/dev/ttyUSB*", "/dev/ttyACM*", "/dev/serial/by-id/*"}) {
        glob_t found;
        // A pattern that matches nothing adds no names and moves on to the next kind.
        if (glob(pattern, 0, nullptr, &found) != 0)
            continue;
        std::vector<std::string> names(found.gl_pathv, found.gl_pathv + found.gl_pathc);
        globfree(&found);
        // ttyS2 before ttyS10.
        std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
            // Length decides first, so by-id names also sort shortest first rather than
            // alphabetically; only names of equal length compare as text.
            return a.size() != b.size() ? a.size() < b.size() : a < b;
        });
        for (const std::string& name : names)
            devices.push_back(wxString::FromUTF8(name.c_str()));
    }
    return devices;
}
