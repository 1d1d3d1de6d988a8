/*
 * Sends the model's wiring to the station one request at a time. It first switches every channel
 * off, then connects each logical channel that has a physical channel on a node, in index order.
 * Each done answer sends the next request, an error or refusal ends the dialog, and the gauge and
 * label show the index being sent.
 */
#include "channels/dlgconectarcanalesorvane.h"

#include "channels/red_nodos.h"
#include "dtlgmanager/dtlgmanager.h"
#include "widgets/animationpanel.h"

#include "canal_conectado.xpm"

#include <algorithm>
#include <wx/gauge.h>
#include <wx/stattext.h>

wxBEGIN_EVENT_TABLE(DlgConectarCanalesOrvane, DlgProgramaGui)
    EVT_SHOW(DlgConectarCanalesOrvane::OnShow)
    EVT_CLOSE(DlgConectarCanalesOrvane::OnClose)
    EVT_DATALOGGER_ERROR(wxID_ANY, DlgConectarCanalesOrvane::OnDataloggerError)
    EVT_DATALOGGER_DONE(wxID_ANY, DlgConectarCanalesOrvane::OnDataloggerDone)
wxEND_EVENT_TABLE()

DlgConectarCanalesOrvane::DlgConectarCanalesOrvane(wxWindow* parent, wxWindowID id,
                                                   OrvaneManager* manager,
                                                   boost::shared_ptr<DatosRed> red)
    : DlgProgramaGui(parent, id, "Conectando Canales...", wxDefaultPosition, wxDefaultSize,
                     wxDEFAULT_DIALOG_STYLE),
      m_manager(manager), m_prevHandler(manager->GetHandler()), m_red(red), m_indice(0)
{
    wxASSERT(m_red);
    m_animacion = AddAnimation(canal_conectado_xpm, ANIMATION_CENTRED, "Conectando Canal:");
    // A gauge of range 0 would assert on its first value.
    m_gauge->SetRange(std::max(1, m_red->GetNumCanalesLogicos()));
    m_gauge->SetValue(0);
    m_bytes->SetLabel("0");
    // Events go to this dialog until Finish restores the previous handler.
    m_manager->SetHandler(this);
    Fit();
    Layout();
}

DlgConectarCanalesOrvane::~DlgConectarCanalesOrvane() = default;

void DlgConectarCanalesOrvane::Finish(int code)
{
    m_manager->SetHandler(m_prevHandler);
    EndModalRun(this, code);
}

void DlgConectarCanalesOrvane::OnShow(wxShowEvent& event)
{
    if (!FirstShow(event))
        return;
    m_indice = 0;
    // The done answer to this request starts ConnectNext at index 0.
    Sent(m_manager->DisconnectAll());
}

bool DlgConectarCanalesOrvane::Sent(bool accepted)
{
    if (accepted)
        BeginProcessing();
    else
        RequestClose(RESULT_ERROR);
    return accepted;
}

void DlgConectarCanalesOrvane::ConnectNext()
{
    const int total = m_red->GetNumCanalesLogicos();
    boost::shared_ptr<CanalFisico> canal;
    boost::shared_ptr<Nodo> nodo;
    // Logical channels with no physical channel, or whose channel has no node, are skipped and
    // never sent.
    for (; m_indice < total; ++m_indice) {
        canal = m_red->GetConexion(m_indice);
        nodo = canal ? canal->GetNodo() : boost::shared_ptr<Nodo>();
        if (nodo)
            break;
    }
    // Past the last index every connection has gone, so the dialog ends with success.
    if (m_indice >= total) {
        RequestClose(RESULT_OK);
        return;
    }
    m_gauge->SetValue(m_indice);
    m_bytes->SetLabel(wxString::Format("%d", m_indice));
    GrowToContents(this);
    // The index moves on only when the request was accepted; a refused one has already closed the
    // dialog through Sent.
    if (Sent(m_manager->ConnectChannel(nodo->m_direccion, canal->m_numero, m_indice)))
        ++m_indice;
}

void DlgConectarCanalesOrvane::OnDataloggerDone(wxDataloggerResponseEvent&)
{
    // Only a taken answer sends the next request, so requests never overlap.
    if (TakeAnswer())
        ConnectNext();
}

// What is not yet sent stays unsent.
void DlgConectarCanalesOrvane::OnDataloggerError(wxDataloggerResponseEvent&)
{
    if (TakeAnswer())
        RequestClose(RESULT_ERROR);
}

// The station's wiring is half done: the close waits for the answer on its way and sends no
// more.
void DlgConectarCanalesOrvane::OnClose(wxCloseEvent&)
{
    RequestClose(RESULT_CANCELLED);
}
