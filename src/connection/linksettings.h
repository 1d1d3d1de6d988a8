#ifndef TARVELA_LINKSETTINGS_H
#define TARVELA_LINKSETTINGS_H

#include "ports/cominterface.h"
#include "ports/modemcustom.h"
#include "ports/socketsettings.h"

#include <string>
#include <wx/string.h>

// The link settings of a family live in the process-wide configuration, under the family's group
// ("NV500", "Selvio"; empty: under the current path) in the subgroups comport_settings,
// socketport_settings and cmodem_settings. A missing key, or an integer key that holds no whole
// number, takes the value of the defaults record.

SerialSettings LoadComPortSettings(const wxString& group, const SerialSettings& defaults);
void SaveComPortSettings(const SerialSettings& settings, const wxString& group);

SocketSettings LoadSocketPortSettings(const wxString& group, const SocketSettings& defaults);
void SaveSocketPortSettings(const SocketSettings& settings, const wxString& group);

// A loaded description always holds two initialisation commands, one hang-up and one answer
// command, empty ones included.
ModemDescription LoadModemSettings(const wxString& group, const ModemDescription& defaults);
void SaveModemSettings(const ModemDescription& settings, const wxString& group);

// CR and LF as "<cr>" and "<lf>", so that they survive in the ini file and in a text field.
wxString EscapeControlChars(const wxString& text);
// Only the lower-case markers are replaced; the same letters in capitals stay as typed.
std::string UnescapeControlChars(const wxString& text);

// The fifteen modem strings, in the order they are stored and shown: reset, initialize, dial,
// dial_suffix, hangup, configure, answer, then the eight answers. Four of them are list entries
// (the first and second initialisation command, the first hang-up and answer command).
const int MODEM_STRING_COUNT = 15;
// False, and value untouched, for a list entry the description does not have.
bool GetModemString(const ModemDescription& modem, int index, std::string* value);
// A list entry is put at its own place; the entries before it are added empty when missing.
void SetModemString(ModemDescription& modem, int index, const std::string& value);

// The settings the TCP dialog and the TCP and GPRS links start from.
SocketSettings DefaultSocketSettings();

#endif
