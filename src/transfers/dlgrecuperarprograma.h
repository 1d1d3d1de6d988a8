#ifndef TARVELA_DLGRECUPERARPROGRAMA_H
#define TARVELA_DLGRECUPERARPROGRAMA_H

#include "dtlg_utils.h"
#include "streams/compositestreams.h"
#include "transfers/bytecounter.h"
#include "widgets/dlgprogramagui.h"

class DataloggerManager;
class TransferFile;
class wxAnimationPanel;
class wxDataloggerResponseEvent;

// Fetches the station's program into "savep.temp" and shows how much has come. A good image is
// then copied to the target file, or to a file the user picks when there is no target; a failed
// one stays in "savep.temp" and never replaces the target. Closing the dialog stops the
// transfer, and what came of it is removed. Ends by itself: 0 when done, 1 when the request was
// refused or the transfer or its file failed, 2 when closed during the transfer.
class DlgRecuperarPrograma : public DlgProgramaGui, public DataloggerHandlerDialog
{
public:
    // target: where the program goes; empty to ask the user after the transfer.
    DlgRecuperarPrograma(wxWindow* parent, wxWindowID id, DataloggerManager* manager,
                         const wxString& target, const wxPoint& pos, const wxSize& size);

    // What went wrong with "savep.temp" or with its copy; empty when nothing did.
    wxString GetFileError() const;
    // The station answered that it holds no program: no file was made or touched.
    bool SinPrograma() const { return m_sinPrograma; }

    class ActualizadorDeProgreso : public OutStreamInterface, public ByteCounter
    {
    public:
        using ByteCounter::ByteCounter;
        int Write(const void*, int size) override
        {
            Count(size);
            return size;
        }
    };

protected:
    void Finish(int code) override;

private:
    void OnShow(wxShowEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnProgramRetrieved(wxDataloggerResponseEvent& event);
    void OnDataloggerError(wxDataloggerResponseEvent& event);

    wxEvtHandler* m_prevHandler;
    DataloggerManager* m_manager;
    CompositeOutStream m_stream;
    wxAnimationPanel* m_animacion;
    TransferFile* m_tempFile;
    wxString m_destino;
    wxString m_copyError;
    ActualizadorDeProgreso* m_progreso;
    bool m_sinPrograma = false;

    wxDECLARE_EVENT_TABLE();
};

#endif
