/*
 * Runs the program send as a modal dialog: the constructor takes over the manager's event handler
 * and chains the file source with a byte counter into one stream, the first show starts the send,
 * and the station's answer or error ends it through Finish, which restores the handler.
 */
#include "transfers/dlgenviarprograma.h"

#include "drivers/dataloggerinterface.h"
#include "dtlgmanager/dtlgmanager.h"
#include "pagina_envio.xpm"
#include "streams/filestreams.h"
#include "widgets/animationpanel.h"

#include <climits>

wxBEGIN_EVENT_TABLE(DlgEnviarPrograma, DlgProgramaGui)
    EVT_SHOW(DlgEnviarPrograma::OnShow)
    EVT_CLOSE(DlgEnviarPrograma::OnClose)
    EVT_DATALOGGER_ERROR(wxID_ANY, DlgEnviarPrograma::OnDataloggerError)
    EVT_DATALOGGER_PROGRAM_SENT(wxID_ANY, DlgEnviarPrograma::OnProgramSent)
wxEND_EVENT_TABLE()

DlgEnviarPrograma::DlgEnviarPrograma(wxWindow* parent, wxWindowID id, DataloggerManager* manager,
                                     const wxString& file, const wxPoint& pos, const wxSize& size)
    : DlgProgramaGui(parent, id, "Enviando Programa...", pos, size, wxDEFAULT_DIALOG_STYLE),
      m_prevHandler(manager->GetHandler()), m_manager(manager), m_stream(true), m_fichero(file),
      m_progreso(nullptr), m_estado(UPLOAD_NO_ANSWER)
{
    m_manager->SetHandler(this);
    m_animacion = AddAnimation(pagina_envio_xpm, ANIMATION_SCROLL_RIGHT, "Bytes enviados:");
    // With no file name the stream gets no source and m_progreso stays null, which Finish checks.
    if (!m_fichero.empty()) {
        FileInStream* source = new FileInStream(m_fichero);
        m_stream.Add(source);
        const wxFileOffset length = source->GetLength();
        // A length that is unknown, zero or over INT_MAX gives range 0, so the gauge is left as is
        // while the label still counts.
        m_gauge->SetRange(length > 0 && length <= INT_MAX ? static_cast<int>(length) : 0);
        m_progreso = new ActualizadorDeProgreso(m_gauge, m_bytes);
        m_stream.Add(m_progreso);
    }
    Fit();
}

void DlgEnviarPrograma::Finish(int code)
{
    if (m_progreso)
        m_progreso->Show();
    m_manager->SetHandler(m_prevHandler);
    EndModalRun(this, code);
}

void DlgEnviarPrograma::OnShow(wxShowEvent& event)
{
    if (!FirstShow(event))
        return;
    // A send the manager does not accept ends the dialog at once with RESULT_ERROR.
    if (m_manager->SendProgram(&m_stream, nullptr))
        BeginProcessing();
    else
        RequestClose(RESULT_ERROR);
}

// The send cannot be stopped halfway: a close waits for its answer.
void DlgEnviarPrograma::OnClose(wxCloseEvent&)
{
    RequestClose(RESULT_CANCELLED);
}

void DlgEnviarPrograma::OnProgramSent(wxDataloggerResponseEvent&)
{
    // Answers that come when no send is in progress are ignored.
    if (!m_processing)
        return;
    m_estado = UPLOAD_ACCEPTED;
    if (TakeAnswer())
        RequestClose(RESULT_OK);
}

void DlgEnviarPrograma::OnDataloggerError(wxDataloggerResponseEvent& event)
{
    if (!m_processing)
        return;
    // A refusal comes with the station's code.
    if (event.GetCount() > 0)
        m_estado = event.GetInt(0);
    EndWithFailure();
}
