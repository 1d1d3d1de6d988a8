#ifndef TARVELA_DLGCONFIGCANALES_H
#define TARVELA_DLGCONFIGCANALES_H

#include "dtlg_utils.h"
#include "widgets/wholewindow.h"

#include <boost/shared_ptr.hpp>
#include <vector>
#include <wx/dialog.h>

class CanalFisico;
class DatosRed;
class OrvaneManager;
class PanelConfigCanales;
class wxTreeEvent;

// The sensor network of an Orvane station: reads it when it opens and on "Actualizar Árbol",
// lets the user wire the program's logical channels to the bus channels in its panel, and runs
// the bus search, the sending of the wiring ("Programar") and the calibration of a channel (a
// right click on it). Sends nothing itself; its dialogs do. Ends with 2.
class DlgConfigCanales : public WholeDialog, public DataloggerHandlerDialog
{
public:
    DlgConfigCanales(wxWindow* parent, wxWindowID id, OrvaneManager* manager);
    ~DlgConfigCanales() override;

protected:
    void Finish(int code) override;

private:
    void OnShow(wxShowEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnSalir(wxCommandEvent& event);
    void OnProgramar(wxCommandEvent& event);
    void OnBuscarSensores(wxCommandEvent& event);
    void OnActualizarArbol(wxCommandEvent& event);
    void OnTreeItemRightClick(wxTreeEvent& event);

    void RefreshNetwork();
    void SearchSensors();
    // Runs a dialog of this one modally, destroys it and says failure when it failed (nothing
    // when failure is empty); its result.
    int RunChild(wxDialog* dialog, const wxString& failure);
    wxString LostConnectionsQuestion(const std::vector<boost::shared_ptr<CanalFisico>>& perdidas) const;
    void Warn(const wxString& text, long icon);

    PanelConfigCanales* m_panel;
    OrvaneManager* m_manager;
    wxEvtHandler* m_prevHandler;
    boost::shared_ptr<DatosRed> m_red;
    // The model holds the whole network and program of the station: the last retrieval ended
    // well and no bus search has changed the bus since.
    bool m_redCompleta;

    wxDECLARE_EVENT_TABLE();
};

#endif
