#ifndef TARVELA_ERRORLINE_H
#define TARVELA_ERRORLINE_H

#include <wx/string.h>

// Says text on standard error, as one line in UTF-8: how the program tells of a failure once its
// window, and so its message log, is gone.
void PrintErrorLine(const wxString& text);

#endif
