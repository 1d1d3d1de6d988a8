#ifndef TARVELA_DLGCALIBRACION_H
#define TARVELA_DLGCALIBRACION_H

#include "channels/dlgcalibraciongui.h"
#include "decoders/calibrationdata.h"
#include "dtlg_utils.h"

class OrvaneManager;
class wxDataloggerResponseEvent;
class wxOrvaneChannelCalibrationEvent;

// Reads the calibration table of one physical channel, lets the user edit it and sends it back.
// Says its own failures. Ends with 0 when the station took the table or nothing was changed, 1
// when the read failed or a table sent before the window was left did not go, 2 when left.
class DlgCalibracion : public DlgCalibracionGui, public DataloggerHandlerDialog
{
public:
    // nodo: the node's bus address; canal: the channel's number within its node.
    DlgCalibracion(wxWindow* parent, OrvaneManager* manager, int nodo, int canal);

protected:
    void Finish(int code) override;
    void OnBeginProcessing() override {}
    void OnEndProcessing() override {}

private:
    void OnShow(wxShowEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnAceptar(wxCommandEvent& event);
    void OnCancelar(wxCommandEvent& event);
    void OnDataloggerError(wxDataloggerResponseEvent& event);
    void OnDataloggerDone(wxDataloggerResponseEvent& event);
    void OnChannelCalibration(wxOrvaneChannelCalibrationEvent& event);

    void ShowCalibration();
    CalibrationRows TypedRows() const;
    // A table that did not go: said here; "&Aceptar" sends it again.
    void WriteFailed(const wxString& why);

    OrvaneManager* m_manager;
    wxEvtHandler* m_prevHandler;
    int m_nodo;
    int m_canal;
    // Read by the worker while the set runs: written only before a request and by the read's
    // answer.
    CalibrationData m_calibracion;
    // The table the fields were filled from: what the user has not changed goes back as it came.
    CalibrationData m_mostrada;
    // The request outstanding is the set.
    bool m_escribiendo = false;

    wxDECLARE_EVENT_TABLE();
};

#endif
