#ifndef TARVELA_DLGVERENTRADAS_H
#define TARVELA_DLGVERENTRADAS_H

#include "dtlg_utils.h"
#include "station/dlgverentradasgui.h"

#include <wx/arrstr.h>

class DataloggerManager;
class MainFrame;
class wxDataloggerResponseEvent;

// A live table of the station's inputs: names (through the masks), units, then the values read
// again and again for as long as the dialog is open. Names itself as the handler of each request
// and leaves the manager's sink alone. "&Salir" and the close box end it with 0.
class DlgVerEntradas : public DlgVerEntradasGui, public DataloggerHandlerDialog
{
public:
    DlgVerEntradas(MainFrame* parent, wxWindowID id, DataloggerManager* manager, const wxPoint& pos,
                   const wxSize& size);

    // Rebuilds the table from the names, values and units.
    void Update() override;

protected:
    void Finish(int code) override;

private:
    // After a request: accepted, it runs; refused, the dialog ends with an error.
    void Requested(bool accepted);

    void OnShow(wxShowEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnSalir(wxCommandEvent& event);
    void OnDataloggerError(wxDataloggerResponseEvent& event);
    void OnInputNames(wxDataloggerResponseEvent& event);
    void OnInputUnits(wxDataloggerResponseEvent& event);
    void OnInputValues(wxDataloggerResponseEvent& event);

    DataloggerManager* m_manager;
    // By input position; hidden inputs keep their places.
    wxArrayString m_nombres;
    wxArrayString m_valores;
    wxArrayString m_unidades;

    wxDECLARE_EVENT_TABLE();
};

#endif
