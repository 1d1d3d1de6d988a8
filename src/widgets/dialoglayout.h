#ifndef TARVELA_DIALOGLAYOUT_H
#define TARVELA_DIALOGLAYOUT_H

#include <wx/string.h>

class wxButton;
class wxFlexGridSizer;
class wxSizer;
class wxWindow;

// Pieces the operation dialogs' layouts share.

// A label and its control, one row of a two-column grid.
void AddLabelled(wxFlexGridSizer* grid, wxWindow* parent, const wxString& label, wxWindow* control);

// A horizontal line, then a row of "&Aceptar" (1009) and "&Cancelar" (1035) placed by align.
void AddAceptarCancelar(wxWindow* dialog, wxSizer* sizer, int align, wxButton** aceptar, wxButton** cancelar);

#endif
