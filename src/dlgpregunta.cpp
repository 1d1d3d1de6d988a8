#include "dlgpregunta.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

DlgPregunta::DlgPregunta(wxWindow* parent, const wxString& title, const wxString& question)
    : WholeDialog(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE)
{
    wxBoxSizer* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticBitmap(this, wxID_ANY, wxArtProvider::GetBitmap(wxART_QUESTION, wxART_MESSAGE_BOX)), 0,
             wxALL, 10);
    row->Add(new wxStaticText(this, wxID_ANY, question), 1, wxALL | wxALIGN_CENTER_VERTICAL, 10);

    wxButton* yes = new wxButton(this, wxID_YES, L"&Sí");
    wxButton* no = new wxButton(this, wxID_NO, "&No");
    wxStdDialogButtonSizer* buttons = new wxStdDialogButtonSizer;
    buttons->AddButton(yes);
    buttons->AddButton(no);
    buttons->Realize();

    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(row, 1, wxEXPAND);
    sizer->Add(buttons, 0, wxEXPAND | wxALL, 10);
    SetSizerAndFit(sizer);

    // Escape clicks "No". Without an escape button the toolkit would take Escape for the
    // affirmative button, and it ends a dialog through its escape button with wxID_CANCEL: the
    // buttons end it themselves.
    SetEscapeId(wxID_NO);
    Bind(wxEVT_BUTTON, &DlgPregunta::OnAnswer, this, wxID_YES);
    Bind(wxEVT_BUTTON, &DlgPregunta::OnAnswer, this, wxID_NO);
    no->SetDefault();
    no->SetFocus();
}

void DlgPregunta::OnAnswer(wxCommandEvent& event)
{
    EndModal(event.GetId());
}

bool Confirmar(wxWindow* parent, const wxString& title, const wxString& question)
{
    DlgPregunta dialog(parent, title, question);
    return dialog.ShowModal() == wxID_YES;
}
