#ifndef TARVELA_DLGCOMPORTSETTINGSGUI_H
#define TARVELA_DLGCOMPORTSETTINGSGUI_H

#include "connection/portsettingsgui.h"

#include <wx/combobox.h>

// Layout of the serial settings dialog: one box of six combo boxes, which the dialog fills.
class DlgComPortSettingsGui : public PortSettingsGui
{
public:
    DlgComPortSettingsGui(wxWindow* parent, wxWindowID id, const wxString& title,
                          const wxPoint& pos, const wxSize& size, long style);

protected:
    // The port box takes a typed device name too; the others are read-only.
    wxComboBox* m_comboPuerto;
    wxComboBox* m_comboBps;
    wxComboBox* m_comboBitsDatos;
    wxComboBox* m_comboBitsParada;
    wxComboBox* m_comboParidad;
    wxComboBox* m_comboFlujo;
};

#endif
