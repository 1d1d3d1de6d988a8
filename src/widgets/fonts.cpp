/*
 * Builds a normal, non-underlined font, passing the face only when it is installed.
 */
#include "widgets/fonts.h"

#include <wx/fontenum.h>

wxFont MakeFont(int points, wxFontFamily family, wxFontWeight weight, const wxString& face)
{
    const wxString installed = wxFontEnumerator::IsValidFacename(face) ? face : wxString();
    return wxFont(points, family, wxFONTSTYLE_NORMAL, weight, false, installed);
}
