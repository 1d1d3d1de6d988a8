#ifndef TARVELA_DLGINICIARCONEXION_H
#define TARVELA_DLGINICIARCONEXION_H

#include "connection/dlginiciarconexiongui.h"
#include "dtlg_utils.h"

class DataloggerManager;
class wxDataloggerResponseEvent;

// Starts the manager's worker and waits for the datalogger to answer: ends with 0 when connected,
// 1 on failure or a refused start, 2 when closed while connecting.
class DlgIniciarConexion : public DlgIniciarConexionGui, public DataloggerHandlerDialog
{
public:
    DlgIniciarConexion(wxWindow* parent, wxWindowID id, DataloggerManager* manager,
                       const wxPoint& pos, const wxSize& size);

protected:
    void Finish(int code) override;

private:
    void OnShow(wxShowEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnCancelar(wxCommandEvent& event);
    void OnDataloggerConnected(wxDataloggerResponseEvent& event);
    void OnDataloggerError(wxDataloggerResponseEvent& event);

    DataloggerManager* m_manager;
    wxEvtHandler* m_prevHandler;

    wxDECLARE_EVENT_TABLE();
};

#endif
