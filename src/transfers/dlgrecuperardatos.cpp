#include "transfers/dlgrecuperardatos.h"

#include "dtlgmanager/dtlgmanager.h"
#include "ids.h"
#include "mainframe.h"
#include "textctrloutstream.h"
#include "transfers/savetemporary.h"
#include "transfers/transferfile.h"

#include <cstring>
#include <wx/sizer.h>

namespace {

const char kTempFile[] = "data.temp";

// Moves the records of the temporary file, saved nowhere else, where no later retrieval empties
// them. Returns what the message log is to say of it, empty when there was nothing to keep;
// failed: they could not be moved and stay in the temporary file.
wxString SetAsideRecords(bool* failed)
{
    wxString error;
    const wxString kept = SetAsideTemporaryFile(kTempFile, "dat", &error);
    *failed = !error.empty();
    return kept.empty() ? error : "Registros no guardados: se conservan en " + kept;
}

const char kErrorMark[] = "Error";
const int kErrorMarkLength = sizeof kErrorMark - 1;

} // namespace

wxBEGIN_EVENT_TABLE(DlgRecuperarDatos, DlgRecuperarDatosGui)
    EVT_SHOW(DlgRecuperarDatos::OnShow)
    EVT_CLOSE(DlgRecuperarDatos::OnClose)
    EVT_BUTTON(ID_MOSTRAR_OCULTAR, DlgRecuperarDatos::OnOcultar)
    EVT_DATALOGGER_ERROR(wxID_ANY, DlgRecuperarDatos::OnDataloggerError)
    EVT_DATALOGGER_DATA_RETRIEVED(wxID_ANY, DlgRecuperarDatos::OnDataRetrieved)
    EVT_ORVANE_MEM_DUMP_DONE(wxID_ANY, DlgRecuperarDatos::OnDataRetrieved)
    EVT_BUTTON(ID_CANCELAR, DlgRecuperarDatos::OnSalir)
    EVT_TIMER(ID_REPEATING_TIMER, DlgRecuperarDatos::OnRefresco)
wxEND_EVENT_TABLE()

DlgRecuperarDatos::DlgRecuperarDatos(MainFrame* parent, wxWindowID id, DataloggerManager* manager,
                                     bool newOnly, const wxString& target, bool dump,
                                     const wxPoint& pos, const wxSize& size)
    : DlgRecuperarDatosGui(parent, id, "Recuperando datos...", pos, size,
                           wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxMAXIMIZE_BOX),
      m_manager(manager), m_prevHandler(manager->GetHandler()), m_stream(true),
      m_newOnly(newOnly), m_target(target), m_dump(dump), m_file(new TransferFile(kTempFile)),
      m_refresco(this, ID_REPEATING_TIMER), m_fileAborted(false)
{
    m_manager->SetHandler(this);
    GetSizer()->SetMinSize(wxSize(300, 100));
    SetClientSize(wxSize(600, 400));
    // Records an earlier run left there unsaved (it was stopped, say) are never emptied.
    const wxString note = SetAsideRecords(&m_tempOcupado);
    if (m_tempOcupado) {
        m_aviso = note;
    } else {
        if (!note.empty())
            parent->Log(note, true);
        m_file->Open();
    }
    m_stream.Add(m_file);
    // The counter goes before the text view, whose ring drops what does not fit: the count must
    // not depend on it.
    m_progreso = new ActualizadorDeProgreso(m_numRegistros, m_numErrores);
    m_stream.Add(m_progreso);
    m_stream.Add(new TextCtrlOutStream(m_texto));
    m_refresco.Start(100);
}

DlgRecuperarDatos::~DlgRecuperarDatos()
{
    m_refresco.Stop();
}

long DlgRecuperarDatos::GetErrores() const
{
    return m_progreso->GetErrores();
}

wxString DlgRecuperarDatos::GetFileError() const
{
    return m_file->Failed() ? m_file->Error() : wxString();
}

void DlgRecuperarDatos::AddAviso(const wxString& text)
{
    if (!text.empty())
        m_aviso += (m_aviso.empty() ? "" : "\n") + text;
}

void DlgRecuperarDatos::Finish(int code)
{
    m_refresco.Stop();
    m_progreso->Show();
    // Whatever came and was not saved (a cancelled save, a failed copy, an aborted or failed
    // transfer) goes where the next retrieval cannot empty it.
    if (!m_guardado && !m_tempOcupado) {
        m_file->Close();
        bool failed;
        AddAviso(SetAsideRecords(&failed));
    }
    m_manager->SetHandler(m_prevHandler);
    EndModalRun(this, code);
}

void DlgRecuperarDatos::OnShow(wxShowEvent& event)
{
    if (!FirstShow(event))
        return;
    bool accepted = false;
    // A temporary file that cannot be written would take the records nowhere.
    if (!m_file->Failed() && !m_tempOcupado) {
        if (!m_dump) {
            accepted = m_manager->RetrieveData(&m_stream, !m_newOnly, nullptr);
        } else if (OrvaneManager* orvane = dynamic_cast<OrvaneManager*>(m_manager)) {
            accepted = orvane->MemDump(&m_stream, nullptr);
        }
    }
    if (accepted)
        BeginProcessing();
    else
        RequestClose(RESULT_ERROR);
}

bool DlgRecuperarDatos::EndTransfer()
{
    EndProcessing();
    // The records stay on the screen: Escape now leaves as the close box does.
    SetEscapeId(wxID_ANY);
    m_progreso->Show();
    // What came is on the disk whatever follows. A file that lost records makes the transfer a
    // failure, whatever the user did meanwhile.
    if (!m_file->Close()) {
        RequestClose(RESULT_ERROR);
        return true;
    }
    return FinishPendingClose();
}

void DlgRecuperarDatos::OnDataRetrieved(wxDataloggerResponseEvent&)
{
    if (!m_processing || EndTransfer())
        return;
    wxString error;
    if (m_target.empty())
        m_guardado = SaveTemporaryFile(this, kTempFile, "retrieve_data", "file.dat",
                                       "Archivo DAT (*.dat)|*.dat|Archivo de texto(*.txt)|*.txt",
                                       &error);
    else
        m_guardado = MoveTemporaryFile(kTempFile, m_target, &error);
    AddAviso(error);
}

void DlgRecuperarDatos::OnDataloggerError(wxDataloggerResponseEvent&)
{
    if (!m_processing || EndTransfer())
        return;
    RequestClose(RESULT_CANCELLED);
}

void DlgRecuperarDatos::OnSalir(wxCommandEvent&)
{
    Salir();
}

void DlgRecuperarDatos::OnClose(wxCloseEvent&)
{
    Salir();
}

void DlgRecuperarDatos::Salir()
{
    if (!m_processing) {
        m_closeCode = RESULT_OK;
        Finish(RESULT_OK);
        return;
    }
    m_manager->Abort();
    RequestClose(RESULT_CANCELLED);
}

void DlgRecuperarDatos::OnOcultar(wxCommandEvent&)
{
    if (m_btnOcultar->GetLabel() == "Mostrar >>") {
        m_texto->Show();
        m_texto->Thaw();
        m_texto->SetFocus();
        m_btnOcultar->SetLabel("Ocultar <<");
    } else {
        m_texto->Hide();
        m_texto->Freeze();
        m_btnOcultar->SetLabel("Mostrar >>");
    }
    FitToContents(this);
}

void DlgRecuperarDatos::OnRefresco(wxTimerEvent&)
{
    m_progreso->Show();
    // A file that refuses records: stop the station rather than read on into nothing.
    if (m_processing && !m_fileAborted && m_file->Failed()) {
        m_fileAborted = true;
        m_manager->Abort();
    }
}

DlgRecuperarDatos::ActualizadorDeProgreso::ActualizadorDeProgreso(wxStaticText* registros,
                                                                  wxStaticText* errores)
    : m_registros(registros), m_errores(errores)
{
}

int DlgRecuperarDatos::ActualizadorDeProgreso::Write(const void* data, int size)
{
    const char* p = static_cast<const char*>(data);
    long records = 0, errors = 0;
    for (int i = 0; i < size;) {
        if (m_marca < 0) {
            // The rest of the line changes no count: on to its end.
            const void* end = std::memchr(p + i, '\n', static_cast<size_t>(size - i));
            if (!end)
                break;
            i = static_cast<int>(static_cast<const char*>(end) - p);
        }
        const char c = p[i++];
        if (c == '\n') {
            m_cabecera = false;
            m_marca = 0;
        } else if (m_cabecera) {
            m_marca = -1;
        } else if (c != '\r') {
            m_marca = c == kErrorMark[m_marca] ? m_marca + 1 : -1;
            if (m_marca == kErrorMarkLength) {
                ++errors;
                m_marca = -1;
            } else if (m_marca < 0) {
                ++records;
            }
        }
    }
    m_lineas += records;
    m_erroresVistos += errors;
    return size;
}

void DlgRecuperarDatos::ActualizadorDeProgreso::Show()
{
    const wxString lines = wxString::Format("%ld", GetLineas());
    if (m_registros->GetLabel() != lines)
        m_registros->SetLabel(lines);
    const wxString errors = wxString::Format("%ld", GetErrores());
    if (m_errores->GetLabel() != errors)
        m_errores->SetLabel(errors);
}
