#ifndef TARVELA_DLGENVIARPROGRAMA_H
#define TARVELA_DLGENVIARPROGRAMA_H

#include "dtlg_utils.h"
#include "streams/compositestreams.h"
#include "transfers/bytecounter.h"
#include "widgets/dlgprogramagui.h"

class DataloggerManager;
class wxAnimationPanel;
class wxDataloggerResponseEvent;

// Sends a program file to the station and shows how much has gone. Ends by itself: 0 when the
// station took the program, 1 when the request was refused or the send failed, 2 when closed
// during a send that then succeeded.
class DlgEnviarPrograma : public DlgProgramaGui, public DataloggerHandlerDialog
{
public:
    DlgEnviarPrograma(wxWindow* parent, wxWindowID id, DataloggerManager* manager,
                      const wxString& file, const wxPoint& pos, const wxSize& size);

    // How the send ended: UPLOAD_ACCEPTED, the station's refusal code (1 to 4) or
    // UPLOAD_NO_ANSWER (also when nothing was sent).
    int GetEstado() const { return m_estado; }

    // Counts what the file source gives.
    class ActualizadorDeProgreso : public InStreamObserver, public ByteCounter
    {
    public:
        using ByteCounter::ByteCounter;

    protected:
        void Observe(const void*, int size) override { Count(size); }
    };

protected:
    void Finish(int code) override;

private:
    void OnShow(wxShowEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnProgramSent(wxDataloggerResponseEvent& event);
    void OnDataloggerError(wxDataloggerResponseEvent& event);

    wxEvtHandler* m_prevHandler;
    DataloggerManager* m_manager;
    CompositeInStream m_stream;
    wxAnimationPanel* m_animacion;
    wxString m_fichero;
    ActualizadorDeProgreso* m_progreso;
    int m_estado;

    wxDECLARE_EVENT_TABLE();
};

#endif
