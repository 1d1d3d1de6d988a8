#ifndef VEXLIB_CP1252_H
#define VEXLIB_CP1252_H

#include <string>
#include <wx/string.h>

// Windows-1252, the code page of the datalogger texts. Every byte survives a round trip; a
// character with no Windows-1252 byte becomes '?'.
wxString Cp1252ToWx(const std::string& bytes);
std::string WxToCp1252(const wxString& text);

#endif
