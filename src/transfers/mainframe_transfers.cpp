// The main window's bulk transfers: records, memory dump and program.
#include "drivers/dataloggerinterface.h"
#include "dtlgmanager/dtlgmanager.h"
#include "ids.h"
#include "mainframe.h"
#include "settings/configgroup.h"
#include "transfers/dlgenviarprograma.h"
#include "transfers/dlgrecuperardatos.h"
#include "transfers/dlgrecuperarprograma.h"
#include "transfers/savetemporary.h"
#include "widgets/chosenfile.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>

namespace {

// The log lines of one kind of retrieval; "damaged" takes the count of damaged lines.
struct RetrievalTexts
{
    // Logged before anything else, also when there is no manager and the run fails at once.
    const wchar_t* start;
    // Which default file GetDefaultFile is asked for; an empty answer passes FixedFileReady
    // unchecked.
    int defaultFile;
    const wchar_t* done;
    // A format with one %ld, filled with the dialog's error count: 3 errors give "Recepción
    // terminada con errores (3)".
    const wchar_t* damaged;
    const wchar_t* failed;
    const wchar_t* aborted;
};

const RetrievalTexts kRecords = {L"Recuperando datos",
                                 FILE_RETRIEVE,
                                 L"Recepción terminada correctamente",
                                 L"Recepción terminada con errores (%ld)",
                                 L"ERROR en recepción",
                                 L"Recepción abortada"};
const RetrievalTexts kDump = {L"Volcando memoria",
                              FILE_DUMP,
                              L"Volcado terminado correctamente",
                              L"Volcado terminado con errores (%ld)",
                              L"ERROR en volcado",
                              L"Volcado abortado"};

// Why a program file cannot be sent; empty when it can. Checked before the send, as the station
// takes whatever arrives (nothing at all, from a file that gives nothing) for the new program.
wxString ProgramFileProblem(const wxString& path)
{
    // O_NONBLOCK keeps the open from waiting on a pipe with no writer; errno is read at once,
    // before anything else can change it.
    const int fd = ::open(path.fn_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? L"El fichero " + path + L" no existe."
                               : L"No se puede leer el fichero " + path + L".";
    // One byte is enough to tell an empty file from one with content, and the descriptor is closed
    // before any answer is given.
    char first;
    const ssize_t n = ::read(fd, &first, 1);
    ::close(fd);
    if (n < 0)
        return L"No se puede leer el fichero " + path + L".";
    if (n == 0)
        return L"El fichero " + path + L" está vacío.";
    return wxString();
}

} // namespace

void MainFrame::OnRecuperarDatos(wxCommandEvent& event)
{
    // Both record menu items come here; only ID_RECUPERAR_NUEVO sets newOnly.
    RunRetrieval(event.GetId() == ID_RECUPERAR_NUEVO, false);
}

void MainFrame::OnVolcarMemoria(wxCommandEvent&)
{
    RunRetrieval(false, true);
}

void MainFrame::RunRetrieval(bool newOnly, bool dump)
{
    // The dump goes through OrvaneOnly only when there is a manager; without one the run still
    // logs its start and then its failure.
    if (dump && m_manager && !OrvaneOnly(L"El volcado de memoria"))
        return;
    const RetrievalTexts& texts = dump ? kDump : kRecords;
    Log(texts.start, false);
    if (!m_manager) {
        Log(texts.failed, true);
        return;
    }
    const wxString path = GetDefaultFile(texts.defaultFile);
    // A fixed target that cannot be written is logged and ends the run before the station is asked
    // for anything.
    if (!FixedFileReady(path))
        return;
    DlgRecuperarDatos* dialog = new DlgRecuperarDatos(this, wxID_ANY, m_manager, newOnly, path,
                                                      dump, wxDefaultPosition, wxDefaultSize);
    // The modal result picks the log line; any other result logs nothing here, while the file
    // notes below are logged either way.
    switch (dialog->ShowModal()) {
    case DataloggerHandlerDialog::RESULT_OK:
        // A completed run with damaged lines is logged as an error line rather than as done.
        if (dialog->GetErrores() > 0)
            Log(wxString::Format(texts.damaged, dialog->GetErrores()), true);
        else
            Log(texts.done, false);
        break;
    case DataloggerHandlerDialog::RESULT_ERROR:
        Log(texts.failed, true);
        break;
    case DataloggerHandlerDialog::RESULT_CANCELLED:
        Log(texts.aborted, true);
        break;
    }
    // File error first, then the dialog's notice; each one is logged, as an error, only when it is
    // not empty.
    for (const wxString& note : {dialog->GetFileError(), dialog->GetAviso()}) {
        if (!note.empty())
            Log(note, true);
    }
    dialog->Destroy();
}

bool MainFrame::FixedFileReady(const wxString& path)
{
    // An empty path has nothing to check and passes.
    if (path.empty())
        return true;
    const wxString problem = FileWriteProblem(path);
    if (!problem.empty()) {
        Log(problem, true);
        return false;
    }
    // A writable target is named in the log before the transfer starts.
    Log("En fichero " + path, false);
    return true;
}

void MainFrame::OnEnviarPrograma(wxCommandEvent&)
{
    if (!m_manager)
        return;
    // The default load file wins; only without one is the user asked, starting in the folder
    // stored under "path" of "load_program".
    wxString file = GetDefaultFile(FILE_LOADP);
    if (file.empty()) {
        ConfigGroup config("load_program");
        wxFileDialog dialog(this, "Cargar programa", config->Read("path", wxString()),
                            "program.bin", "Archivo BIN (*.bin)|*.bin", wxFD_OPEN,
                            wxDefaultPosition, wxDefaultSize, "filedlg");
        if (dialog.ShowModal() == wxID_OK) {
            file = ChosenFile(dialog);
            // The chosen folder, volume included, is stored for the next open; a cancelled dialog
            // stores nothing and leaves file empty, which ends the send.
            config->Write("path", wxFileName(file).GetPath(wxPATH_GET_VOLUME));
        }
    }
    if (file.empty())
        return;
    // A missing, unreadable or empty file is refused in a message box before the send, not only
    // logged.
    const wxString problem = ProgramFileProblem(file);
    if (!problem.empty()) {
        wxMessageBox(problem, "Enviar Programa", wxOK | wxICON_ERROR, this);
        return;
    }
    DlgEnviarPrograma* dialog =
        new DlgEnviarPrograma(this, wxID_ANY, m_manager, file, wxDefaultPosition, wxDefaultSize);
    dialog->ShowModal();
    const int status = dialog->GetEstado();
    // Codes below UPLOAD_NO_ANSWER are the station's own refusal and are logged with their number;
    // the others log a plain error.
    if (status == UPLOAD_ACCEPTED)
        Log("Programa enviado correctamente", false);
    else if (status < UPLOAD_NO_ANSWER)
        Log(wxString::Format(L"ERROR en envío de programa: el equipo lo rechaza (código %d)", status), true);
    else
        Log(L"ERROR en envío de programa", true);
    dialog->Destroy();
}

void MainFrame::OnRecuperarPrograma(wxCommandEvent&)
{
    Log("Recuperar Programa", false);
    if (!m_manager)
        return;
    const wxString path = GetDefaultFile(FILE_SAVEP);
    if (!FixedFileReady(path))
        return;
    DlgRecuperarPrograma* dialog =
        new DlgRecuperarPrograma(this, wxID_ANY, m_manager, path, wxDefaultPosition, wxDefaultSize);
    const int result = dialog->ShowModal();
    // SinPrograma is checked before the result, since a station without a program can end with
    // RESULT_OK; a good result logs nothing here.
    if (dialog->SinPrograma())
        Log("El equipo no tiene programa", true);
    else if (result == DataloggerHandlerDialog::RESULT_ERROR)
        Log(L"ERROR en recepción de programa", true);
    else if (result == DataloggerHandlerDialog::RESULT_CANCELLED)
        Log(L"Recepción de programa abortada", true);
    // File problems are logged in every case, also after a good transfer whose copy to the target
    // failed.
    const wxString fileError = dialog->GetFileError();
    if (!fileError.empty())
        Log(fileError, true);
    dialog->Destroy();
}
