/*
 * Drives the input table through a chain of requests, each naming this dialog as its handler.
 * Names are asked for on first show, then units, then values, and each values answer asks for the
 * values again, so the table keeps refreshing until the dialog closes. Each answer replaces one
 * column's strings and rebuilds the table through Update. A refused request or an error answer
 * ends the dialog with RESULT_ERROR.
 */
#include "station/dlgverentradas.h"

#include "dtlgmanager/dtlgmanager.h"
#include "ids.h"
#include "mainframe.h"
#include "settings/configgroup.h"
#include "settings/masks.h"

#include <wx/listctrl.h>

wxBEGIN_EVENT_TABLE(DlgVerEntradas, DlgVerEntradasGui)
    EVT_SHOW(DlgVerEntradas::OnShow)
    EVT_CLOSE(DlgVerEntradas::OnClose)
    EVT_BUTTON(ID_SALIR, DlgVerEntradas::OnSalir)
    EVT_DATALOGGER_ERROR(wxID_ANY, DlgVerEntradas::OnDataloggerError)
    EVT_DATALOGGER_INPUT_NAMES(wxID_ANY, DlgVerEntradas::OnInputNames)
    EVT_DATALOGGER_INPUT_UNITS(wxID_ANY, DlgVerEntradas::OnInputUnits)
    EVT_DATALOGGER_INPUT_VALUES(wxID_ANY, DlgVerEntradas::OnInputValues)
wxEND_EVENT_TABLE()

namespace {

// What the drivers give for an input without a value.
const float kNoValue = 2147483648.0f;

// A column shorter than the names gives an empty cell. This happens before units or values arrive:
// after the names alone, "Valor" and "Unidad" are blank.
wxString Cell(const wxArrayString& column, size_t j)
{
    return j < column.size() ? column[j] : wxString();
}

} // namespace

DlgVerEntradas::DlgVerEntradas(MainFrame* parent, wxWindowID id, DataloggerManager* manager,
                               const wxPoint& pos, const wxSize& size)
    : DlgVerEntradasGui(parent, id, "Estados de las entradas", pos, size,
                        wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_manager(manager)
{
    // The column order matches the indices Update writes: 1 for the value, 2 for the unit.
    m_lista->InsertColumn(0, "Nombre");
    m_lista->InsertColumn(1, "Valor");
    m_lista->InsertColumn(2, "Unidad");
}

void DlgVerEntradas::Finish(int code)
{
    EndModalRun(this, code);
}

void DlgVerEntradas::Requested(bool accepted)
{
    if (accepted)
        BeginProcessing();
    else
        RequestClose(RESULT_ERROR);
}

void DlgVerEntradas::OnShow(wxShowEvent& event)
{
    if (FirstShow(event))
        Requested(m_manager->GetInputNames(this));
}

void DlgVerEntradas::OnInputNames(wxDataloggerResponseEvent& event)
{
    if (!TakeAnswer())
        return;
    // Names are translated once, when they arrive.
    ConfigGroup masks("Masks");
    m_nombres.clear();
    for (const wxString& name : event.GetArrayString())
        m_nombres.Add(MaskedName(masks.Get(), name));
    Update();
    Requested(m_manager->GetInputUnits(this));
}

void DlgVerEntradas::OnInputUnits(wxDataloggerResponseEvent& event)
{
    if (!TakeAnswer())
        return;
    m_unidades = event.GetArrayString();
    Update();
    Requested(m_manager->GetInputValues(this));
}

void DlgVerEntradas::OnInputValues(wxDataloggerResponseEvent& event)
{
    if (!TakeAnswer())
        return;
    m_valores.clear();
    for (float value : event.GetArrayFloat())
        m_valores.Add(value == kNoValue ? wxString("---") : wxString::FromCDouble(value, 2));
    Update();
    // Asking again here is what keeps the values live.
    Requested(m_manager->GetInputValues(this));
}

void DlgVerEntradas::OnDataloggerError(wxDataloggerResponseEvent&)
{
    if (TakeAnswer())
        RequestClose(RESULT_ERROR);
}

void DlgVerEntradas::OnSalir(wxCommandEvent&)
{
    RequestClose(RESULT_OK);
}

void DlgVerEntradas::OnClose(wxCloseEvent&)
{
    RequestClose(RESULT_OK);
}

void DlgVerEntradas::Update()
{
    m_lista->DeleteAllItems();
    // row counts the lines shown and j counts input positions. With names "_x" and "Temp", Temp
    // goes in row 0 with m_valores[1].
    long row = 0;
    for (size_t j = 0; j < m_nombres.size(); ++j) {
        // A name starting with '_' is an input the station keeps for itself.
        if (m_nombres[j].Matches("_*"))
            continue;
        m_lista->InsertItem(row, m_nombres[j]);
        m_lista->SetItem(row, 1, Cell(m_valores, j));
        m_lista->SetItem(row, 2, Cell(m_unidades, j));
        ++row;
    }
    FitColumns();
    // Qualified so that it reaches the base class's Update instead of recursing into this
    // override.
    DlgVerEntradasGui::Update();
}
