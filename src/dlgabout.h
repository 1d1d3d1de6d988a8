#ifndef TARVELA_DLGABOUT_H
#define TARVELA_DLGABOUT_H

#include "dlgaboutgui.h"

// "YYYYMMDD" from a date in the compiler's form ("Jun  5 2016").
wxString BuildStamp(const wxString& compilerDate);

// The About box: the version text it is given and the date the program was built.
class DlgAbout : public DlgAboutGui
{
public:
    DlgAbout(wxWindow* parent, const wxString& version);
};

#endif
