#ifndef TARVELA_MASKS_H
#define TARVELA_MASKS_H

#include <string>
#include <wx/string.h>

class wxConfigBase;

// A mask line ";key;&value;" (whole line) maps a datalogger input name to the name shown to the
// user. Every ';' is removed from both halves. False for any other line, and for a key the
// configuration cannot hold (empty, with '/', which would name another setting, with a NUL
// byte, which would cut it short, or starting with '!').
bool ParseMaskLine(const std::string& line, std::string* key, std::string* value);

// The name shown for a datalogger input: the mask of that name in the current group of config
// (empty when the group only has a subgroup of that name), else the name as it is. Names come
// through the same Windows-1252 conversion as the imported keys.
wxString MaskedName(wxConfigBase* config, const wxString& name);

// Writes the masks of every regular file "*.tdr" (the ending in any case) in folder, in name
// order, into the current group of config; later lines replace earlier ones with the same key.
// Lines end with CR LF, LF or CR; lines longer than 64 KiB are refused. Returns a line for the
// message log per file that had such lines (empty when none had).
wxString ImportMasks(wxConfigBase* config, const wxString& folder);

#endif
