#include "transfers/dlgrecuperarprograma.h"

#include "drivers/dataloggerinterface.h"
#include "dtlgmanager/dtlgmanager.h"
#include "pagina_recepcion.xpm"
#include "transfers/savetemporary.h"
#include "transfers/transferfile.h"
#include "widgets/animationpanel.h"

#include <unistd.h>

namespace {

const char kTempFile[] = "savep.temp";

} // namespace

wxBEGIN_EVENT_TABLE(DlgRecuperarPrograma, DlgProgramaGui)
    EVT_SHOW(DlgRecuperarPrograma::OnShow)
    EVT_CLOSE(DlgRecuperarPrograma::OnClose)
    EVT_DATALOGGER_ERROR(wxID_ANY, DlgRecuperarPrograma::OnDataloggerError)
    EVT_DATALOGGER_PROGRAM_RETRIEVED(wxID_ANY, DlgRecuperarPrograma::OnProgramRetrieved)
wxEND_EVENT_TABLE()

DlgRecuperarPrograma::DlgRecuperarPrograma(wxWindow* parent, wxWindowID id,
                                           DataloggerManager* manager, const wxString& target,
                                           const wxPoint& pos, const wxSize& size)
    : DlgProgramaGui(parent, id, "Recuperando Programa...", pos, size, wxDEFAULT_DIALOG_STYLE),
      m_prevHandler(manager->GetHandler()), m_manager(manager), m_stream(true),
      m_tempFile(new TransferFile(kTempFile)), m_destino(target)
{
    m_manager->SetHandler(this);
    m_animacion = AddAnimation(pagina_recepcion_xpm, ANIMATION_SCROLL_LEFT, "Bytes recibidos:");
    // Made by the first byte: a station without a program leaves no file.
    m_stream.Add(m_tempFile);
    m_progreso = new ActualizadorDeProgreso(m_gauge, m_bytes);
    // No program length is known beforehand: the gauge stays empty, the label counts.
    m_gauge->SetRange(0);
    m_stream.Add(m_progreso);
    Fit();
}

wxString DlgRecuperarPrograma::GetFileError() const
{
    return m_tempFile->Failed() ? m_tempFile->Error() : m_copyError;
}

void DlgRecuperarPrograma::Finish(int code)
{
    m_progreso->Show();
    m_manager->SetHandler(m_prevHandler);
    EndModalRun(this, code);
}

void DlgRecuperarPrograma::OnShow(wxShowEvent& event)
{
    if (!FirstShow(event))
        return;
    // The image is made by its first byte: a temporary file that cannot be made would lose it.
    m_copyError = FileWriteProblem(kTempFile);
    if (m_copyError.empty() && m_manager->RetrieveProgram(&m_stream, nullptr))
        BeginProcessing();
    else
        RequestClose(RESULT_ERROR);
}

// A close stops the transfer: its answer, which the dialog waits for, then comes at once.
void DlgRecuperarPrograma::OnClose(wxCloseEvent&)
{
    if (m_processing)
        m_manager->Abort();
    RequestClose(RESULT_CANCELLED);
}

void DlgRecuperarPrograma::OnProgramRetrieved(wxDataloggerResponseEvent& event)
{
    if (!m_processing)
        return;
    EndProcessing();
    // Nothing to keep: neither the target nor "savep.temp" is made or emptied.
    m_sinPrograma = event.GetInt(0) == DOWNLOAD_NO_PROGRAM;
    if (m_sinPrograma) {
        if (!FinishPendingClose())
            RequestClose(RESULT_OK);
        return;
    }
    if (!m_tempFile->Close()) {
        RequestClose(RESULT_ERROR);
        return;
    }
    // A program that came whole, also when a close came too late to stop it, is kept as any.
    if (!m_destino.empty())
        MoveTemporaryFile(kTempFile, m_destino, &m_copyError);
    else
        SaveTemporaryFile(this, kTempFile, "save_program", "program.bin",
                          "Archivo BIN (*.bin)|*.bin", &m_copyError);
    RequestClose(RESULT_OK);
}

// What came of a failed transfer stays in the temporary file only; what came of one the user
// stopped is no program and goes.
void DlgRecuperarPrograma::OnDataloggerError(wxDataloggerResponseEvent&)
{
    if (!m_processing)
        return;
    EndProcessing();
    m_tempFile->Close();
    if (m_closePending)
        ::unlink(kTempFile);
    if (!FinishPendingClose())
        RequestClose(RESULT_ERROR);
}
