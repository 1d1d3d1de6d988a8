#ifndef TARVELA_DLGCONFIGURACIONGUI_H
#define TARVELA_DLGCONFIGURACIONGUI_H

#include "widgets/wholewindow.h"

#include <wx/bmpbuttn.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

// One option of the options dialog: its check box and the row of its file or telephone number.
struct OpcionRow
{
    wxCheckBox* m_check;
    wxStaticText* m_label;
    wxTextCtrl* m_text;
    wxBitmapButton* m_browse; // none on the telephone row
};

// Layout of the options dialog: the automatic-connection box, four file rows, the telephone row,
// "&Aceptar" and "&Cancelar".
class DlgConfiguracionGui : public WholeDialog
{
public:
    enum
    {
        ROW_RETRIEVE,
        ROW_SAVEP,
        ROW_LOADP,
        ROW_DUMP,
        ROW_TLF,
        ROW_COUNT
    };

    DlgConfiguracionGui(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                        const wxSize& size, long style);

protected:
    wxCheckBox* m_checkAutocon;
    OpcionRow m_rows[ROW_COUNT];
};

#endif
