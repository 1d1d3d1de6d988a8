#ifndef TARVELA_DLGRECUPERARDATOS_H
#define TARVELA_DLGRECUPERARDATOS_H

#include "dtlg_utils.h"
#include "streams/compositestreams.h"
#include "transfers/dlgrecuperardatosgui.h"

#include <atomic>
#include <wx/timer.h>

class DataloggerManager;
class MainFrame;
class TransferFile;
class wxDataloggerResponseEvent;

// Moves the stored records, or the flash memory of an Orvane station, into "data.temp" while
// showing them and counting their lines; a whole transfer then replaces the target file, or one
// the user picks. Records saved nowhere (the transfer failed or was stopped, the save was
// cancelled or failed) are set aside beside "data.temp". It stays open after the transfer until
// the user leaves it; leaving it during the transfer aborts the transfer. Ends with 0 when the
// user leaves after a good transfer, 1 when the request is refused or the file fails, 2 when the
// user left during the transfer or the transfer failed.
class DlgRecuperarDatos : public DlgRecuperarDatosGui, public DataloggerHandlerDialog
{
public:
    // target: the file the records replace without asking; empty to offer to save them.
    DlgRecuperarDatos(MainFrame* parent, wxWindowID id, DataloggerManager* manager, bool newOnly,
                      const wxString& target, bool dump, const wxPoint& pos, const wxSize& size);
    ~DlgRecuperarDatos() override;

    // Lines the decoders marked as damaged.
    long GetErrores() const;
    // What went wrong with the file; empty when nothing did.
    wxString GetFileError() const;
    // Where the records that were not saved are kept, and why they were not; empty when
    // nothing was left unsaved.
    wxString GetAviso() const { return m_aviso; }

    // Counts the records of the received text: its lines but the first (the header, or the size
    // line of a memory dump), the empty ones and those the decoders mark as errors (they start
    // with "Error"), which it counts apart. It counts on the worker thread; Show puts the counts
    // on their labels on the GUI thread.
    class ActualizadorDeProgreso : public OutStreamInterface
    {
    public:
        ActualizadorDeProgreso(wxStaticText* registros, wxStaticText* errores);
        int Write(const void* data, int size) override;
        void Show();
        long GetLineas() const { return m_lineas; }
        long GetErrores() const { return m_erroresVistos; }

    private:
        wxStaticText* m_registros;
        wxStaticText* m_errores;
        // Record lines.
        std::atomic<long> m_lineas{0};
        std::atomic<long> m_erroresVistos{0};
        // The first line has not ended yet.
        bool m_cabecera = true;
        // Bytes of "Error" matched at the start of the current line; -1 once the line is settled.
        int m_marca = 0;
    };

protected:
    void Finish(int code) override;

private:
    void OnShow(wxShowEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnOcultar(wxCommandEvent& event);
    void OnSalir(wxCommandEvent& event);
    void OnDataRetrieved(wxDataloggerResponseEvent& event);
    void OnDataloggerError(wxDataloggerResponseEvent& event);
    void OnRefresco(wxTimerEvent& event);

    void Salir();
    // First step of either answer; true when the dialog has ended with it.
    bool EndTransfer();
    void AddAviso(const wxString& text);

    DataloggerManager* m_manager;
    wxEvtHandler* m_prevHandler;
    CompositeOutStream m_stream;
    bool m_newOnly;
    wxString m_target;
    bool m_dump;
    // The first member of the stream: the temporary file.
    TransferFile* m_file;
    ActualizadorDeProgreso* m_progreso;
    wxTimer m_refresco;
    bool m_fileAborted;
    // The records of the temporary file are in the target or the file the user chose.
    bool m_guardado = false;
    // The temporary file holds records that could not be moved aside: it takes no new ones.
    bool m_tempOcupado = false;
    wxString m_aviso;

    wxDECLARE_EVENT_TABLE();
};

#endif
