#ifndef TARVELA_DLGPREGUNTA_H
#define TARVELA_DLGPREGUNTA_H

#include "widgets/wholewindow.h"

#include <wx/dialog.h>

class wxButton;

// A question that only "Sí" answers yes. "No" is the default and has the focus: Return, Escape
// and the close box all answer "No", so no slip of the keyboard does what cannot be undone. Ends
// with wxID_YES or wxID_NO.
class DlgPregunta : public WholeDialog
{
public:
    DlgPregunta(wxWindow* parent, const wxString& title, const wxString& question);

private:
    void OnAnswer(wxCommandEvent& event);
};

// Asks question in a DlgPregunta; true only when the answer is "Sí".
bool Confirmar(wxWindow* parent, const wxString& title, const wxString& question);

#endif
