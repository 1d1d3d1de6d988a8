#ifndef TARVELA_DIALOGLAYOUT_H
#define TARVELA_DIALOGLAYOUT_H

#include <wx/string.h>

class wxBoxSizer;
class wxButton;
class wxFlexGridSizer;
class wxSizer;
class wxWindow;

// Pieces the operation dialogs' layouts share.

// A label and its control, one row of a two-column grid.
void AddLabelled(wxFlexGridSizer* grid, wxWindow* parent, const wxString& label, wxWindow* control);

// A row of "&Aceptar" and "&Cancelar" with the ids given. "&Aceptar" is the default button: the
// one Return presses in a text field of the dialog.
wxBoxSizer* AceptarCancelarRow(wxWindow* dialog, int aceptarId, int cancelarId, wxButton** aceptar,
                               wxButton** cancelar);

// A horizontal line, then a row of "&Aceptar" (1009) and "&Cancelar" (1035) placed by align.
void AddAceptarCancelar(wxWindow* dialog, wxSizer* sizer, int align, wxButton** aceptar, wxButton** cancelar);

#endif
