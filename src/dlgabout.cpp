/*
 * Fills the About box's version label with the given text and its build label with a YYYYMMDD
 * stamp that BuildStamp makes from the compiler's __DATE__.
 */
#include "dlgabout.h"

#include <wx/tokenzr.h>

wxString BuildStamp(const wxString& compilerDate)
{
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // wxTOKEN_STRTOK drops empty tokens, so the double blank in "Jun  5 2016" still gives three
    // pieces, "Jun", "5" and "2016", which format as "20160605".
    const wxArrayString pieces = wxStringTokenize(compilerDate, " ", wxTOKEN_STRTOK);
    long day = 0, year = 0;
    int month = 0;
    if (pieces.size() >= 3) {
        for (int m = 0; m < 12; ++m) {
            if (pieces[0] == months[m])
                month = m + 1;
        }
        pieces[1].ToLong(&day);
        pieces[2].ToLong(&year);
    }
    // An unknown month name or a part that does not parse stays 0; fewer than three pieces gives
    // "00000000".
    return wxString::Format("%04ld%02d%02ld", year, month, day);
}

DlgAbout::DlgAbout(wxWindow* parent, const wxString& version)
    : DlgAboutGui(parent, wxID_ANY, "Acerca de...", wxDefaultPosition, wxDefaultSize,
                  wxDEFAULT_DIALOG_STYLE)
{
    m_version->SetLabel(version);
    m_build->SetLabel(BuildStamp(__DATE__));
    Fit();
}
