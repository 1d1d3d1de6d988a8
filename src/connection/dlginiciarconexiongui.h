#ifndef TARVELA_DLGINICIARCONEXIONGUI_H
#define TARVELA_DLGINICIARCONEXIONGUI_H

#include "widgets/wholewindow.h"

#include <wx/dialog.h>

// Layout of the connecting dialog: computer, panel, datalogger, the message and "&Cancelar".
class DlgIniciarConexionGui : public WholeDialog
{
public:
    DlgIniciarConexionGui(wxWindow* parent, wxWindowID id, const wxString& title,
                          const wxPoint& pos, const wxSize& size, long style);
};

#endif
