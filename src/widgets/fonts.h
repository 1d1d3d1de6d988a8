#ifndef TARVELA_FONTS_H
#define TARVELA_FONTS_H

#include <wx/font.h>

// A font by face name; where the face is not installed, the family at the same size stands in.
wxFont MakeFont(int points, wxFontFamily family, wxFontWeight weight, const wxString& face);

#endif
