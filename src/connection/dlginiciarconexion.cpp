#include "connection/dlginiciarconexion.h"

#include "dtlgmanager/dtlgmanager.h"
#include "ids.h"

wxBEGIN_EVENT_TABLE(DlgIniciarConexion, DlgIniciarConexionGui)
    EVT_SHOW(DlgIniciarConexion::OnShow)
    EVT_CLOSE(DlgIniciarConexion::OnClose)
    EVT_BUTTON(ID_CANCELAR, DlgIniciarConexion::OnCancelar)
    EVT_DATALOGGER_CONNECTED(wxID_ANY, DlgIniciarConexion::OnDataloggerConnected)
    EVT_DATALOGGER_ERROR(wxID_ANY, DlgIniciarConexion::OnDataloggerError)
wxEND_EVENT_TABLE()

DlgIniciarConexion::DlgIniciarConexion(wxWindow* parent, wxWindowID id,
                                       DataloggerManager* manager, const wxPoint& pos,
                                       const wxSize& size)
    : DlgIniciarConexionGui(parent, id, "Conectando...", pos, size, wxCAPTION | wxRESIZE_BORDER),
      m_manager(manager), m_prevHandler(manager->GetHandler())
{
    m_manager->SetHandler(this);
    Fit();
}

void DlgIniciarConexion::Finish(int code)
{
    m_manager->SetHandler(m_prevHandler);
    EndModalRun(this, code);
}

void DlgIniciarConexion::OnShow(wxShowEvent& event)
{
    if (!FirstShow(event))
        return;
    if (m_manager->Connect())
        BeginProcessing();
    else
        RequestClose(RESULT_ERROR);
}

void DlgIniciarConexion::OnClose(wxCloseEvent&)
{
    RequestClose(RESULT_CANCELLED);
}

void DlgIniciarConexion::OnCancelar(wxCommandEvent&)
{
    m_manager->Abort();
}

// A worker this dialog did not start (its start was refused) may still post to it while it is
// the sink: only the answer to its own start counts.
void DlgIniciarConexion::OnDataloggerConnected(wxDataloggerResponseEvent&)
{
    if (!m_processing)
        return;
    EndProcessing();
    if (m_closePending) {
        // The user gave up on this connection: do not leave the link open behind a failure
        // (released behind the window, which does not wait for it).
        m_manager->Shutdown();
    }
    if (!FinishPendingClose())
        RequestClose(RESULT_OK);
}

void DlgIniciarConexion::OnDataloggerError(wxDataloggerResponseEvent&)
{
    if (TakeAnswer())
        RequestClose(RESULT_ERROR);
}
