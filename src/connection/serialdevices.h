#ifndef TARVELA_SERIALDEVICES_H
#define TARVELA_SERIALDEVICES_H

#include <vector>
#include <wx/string.h>

// The serial devices present: /dev/ttyS*, /dev/ttyUSB*, /dev/ttyACM* and /dev/serial/by-id/*,
// each kind in numeric order.
std::vector<wxString> ListSerialDevices();

#endif
