/*
 * Builds the fixed layout of the connecting dialog: a row with the computer picture, a stretching
 * panel and the datalogger picture, then the status message, a separator line and the centred
 * cancel button that carries ID_CANCELAR.
 */
#include "connection/dlginiciarconexiongui.h"

#include "datalogger.xpm"
#include "ids.h"
#include "ordenador.xpm"

#include <wx/button.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statline.h>
#include <wx/stattext.h>

DlgIniciarConexionGui::DlgIniciarConexionGui(wxWindow* parent, wxWindowID id,
                                             const wxString& title, const wxPoint& pos,
                                             const wxSize& size, long style)
    : WholeDialog(parent, id, title, pos, size, style)
{
    // No close box, so no Escape: only "&Cancelar" gives up the connection.
    SetEscapeId(wxID_NONE);
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);

    wxBoxSizer* pictures = new wxBoxSizer(wxHORIZONTAL);
    pictures->Add(new wxStaticBitmap(this, wxID_ANY, wxBitmap(ordenador_xpm)), 0, wxALL, 5);
    // The panel takes proportion 1, so all spare width in the row goes to it and the two pictures
    // stay at its ends.
    pictures->Add(new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL),
                  1, wxEXPAND | wxALL, 5);
    pictures->Add(new wxStaticBitmap(this, wxID_ANY, wxBitmap(datalogger_xpm)), 0, wxALL, 5);
    sizer->Add(pictures, 1, wxEXPAND, 5);

    wxBoxSizer* message = new wxBoxSizer(wxHORIZONTAL);
    wxStaticText* text = new wxStaticText(this, wxID_ANY, "Iniciando conexion...");
    text->Wrap(-1);
    message->Add(text, 0, wxALL, 5);
    // A fixed 125 by 10 spacer after the message makes the row wider than the text alone.
    message->Add(125, 10, 0, wxALL, 5);
    sizer->Add(message, 0, wxEXPAND, 5);

    sizer->Add(new wxStaticLine(this, wxID_ANY), 0, wxEXPAND | wxALL, 5);
    sizer->Add(new wxButton(this, ID_CANCELAR, "&Cancelar"), 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

    SetSizer(sizer);
    Layout();
    // Fit after SetSizer gives the dialog the sizers' minimum size, so the size passed to the
    // constructor does not last.
    sizer->Fit(this);
}
