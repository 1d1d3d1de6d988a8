#ifndef TARVELA_DLGCONECTARCANALESORVANE_H
#define TARVELA_DLGCONECTARCANALESORVANE_H

#include "dtlg_utils.h"
#include "widgets/dlgprogramagui.h"

#include <boost/shared_ptr.hpp>

class DatosRed;
class OrvaneManager;
class wxAnimationPanel;
class wxDataloggerResponseEvent;

// Sends the connections of the model to the station: first every channel off, then each
// logical channel tied to a physical channel, in order, each after the previous one was
// confirmed. Ends with 0 when all went, 1 at the first refusal or error (the rest stay unsent),
// 2 when closed (after the answer to the request on its way).
class DlgConectarCanalesOrvane : public DlgProgramaGui, public DataloggerHandlerDialog
{
public:
    DlgConectarCanalesOrvane(wxWindow* parent, wxWindowID id, OrvaneManager* manager,
                             boost::shared_ptr<DatosRed> red);
    ~DlgConectarCanalesOrvane() override;

protected:
    void Finish(int code) override;

private:
    void OnShow(wxShowEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnDataloggerError(wxDataloggerResponseEvent& event);
    void OnDataloggerDone(wxDataloggerResponseEvent& event);

    void ConnectNext();
    // After a request: an accepted one is awaited, a refused one ends the dialog.
    bool Sent(bool accepted);

    wxAnimationPanel* m_animacion;
    OrvaneManager* m_manager;
    wxEvtHandler* m_prevHandler;
    boost::shared_ptr<DatosRed> m_red;
    int m_indice;

    wxDECLARE_EVENT_TABLE();
};

#endif
