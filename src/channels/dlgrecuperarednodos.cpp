/*
 * Runs one network operation modally while it installs itself as the manager's handler, and gives
 * the previous handler back in Finish. A bus search sends FindSensors and closes on the
 * sensors-found or done answer. A retrieval opens a construction in the model, streams the network
 * through ConstructorRedNodos as step 1, checks that it is whole, then streams the descriptor
 * table through CargadorDeDefiniciones as step 2. Any error answer, refused request or close
 * request ends the run, and Finish closes a construction that was opened.
 */
#include "channels/dlgrecuperarednodos.h"

#include "channels/red_nodos.h"
#include "dtlgmanager/dtlgmanager.h"
#include "dtlgmanager/orvaneevents.h"
#include "widgets/animationpanel.h"

#include "busqueda_red_1.xpm"
#include "busqueda_red_2.xpm"
#include "busqueda_red_3.xpm"
#include "busqueda_red_4.xpm"
#include "busqueda_red_5.xpm"
#include "busqueda_red_6.xpm"

#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

wxBEGIN_EVENT_TABLE(DlgRecuperaRedNodos, DlgRecuperaRedNodosGui)
    EVT_SHOW(DlgRecuperaRedNodos::OnShow)
    EVT_DATALOGGER_ERROR(wxID_ANY, DlgRecuperaRedNodos::OnDataloggerError)
    EVT_CLOSE(DlgRecuperaRedNodos::OnClose)
    EVT_ORVANE_SENSORS_FOUND(wxID_ANY, DlgRecuperaRedNodos::OnSensorsFound)
    EVT_DATALOGGER_DONE(wxID_ANY, DlgRecuperaRedNodos::OnDataloggerDone)
wxEND_EVENT_TABLE()

DlgRecuperaRedNodos::ConstructorRedNodos::ConstructorRedNodos(const boost::shared_ptr<DatosRed>& red)
    : m_red(red)
{
}

DlgRecuperaRedNodos::ConstructorRedNodos::~ConstructorRedNodos() = default;

void DlgRecuperaRedNodos::ConstructorRedNodos::OnNode(const NodeInfo& node)
{
    // Without a model the node is dropped; otherwise it becomes the current node, so every channel
    // that follows in the stream goes under it until the next node.
    if (m_red)
        m_nodoActual = m_red->AddNodo(node);
}

void DlgRecuperaRedNodos::ConstructorRedNodos::OnChannel(const ChannelInfo& channel)
{
    // A channel that arrives before any node has no node to hang from and is dropped.
    if (m_red && m_nodoActual)
        m_red->AddCanalFisico(m_nodoActual, channel);
}

DlgRecuperaRedNodos::CargadorDeDefiniciones::CargadorDeDefiniciones(const boost::shared_ptr<DatosRed>& red)
    : m_red(red)
{
    // Building the loader empties the model's logical channels at once, so the table is loaded
    // into an empty list.
    m_red->ClearCanalesLogicos();
}

DlgRecuperaRedNodos::CargadorDeDefiniciones::~CargadorDeDefiniciones() = default;

void DlgRecuperaRedNodos::CargadorDeDefiniciones::OnDescriptor(const SensorDescriptor& descriptor)
{
    m_red->AddCanalLogico(descriptor);
}

// Caption and system menu only: no close box.
DlgRecuperaRedNodos::DlgRecuperaRedNodos(wxWindow* parent, wxWindowID id, OrvaneManager* manager,
                                         boost::shared_ptr<DatosRed> red, int mode)
    : DlgRecuperaRedNodosGui(parent, id, L"Recuperando informaci\u00F3n de Red", wxDefaultPosition,
                             wxDefaultSize, wxCAPTION | wxSYSTEM_MENU),
      m_manager(manager), m_prevHandler(manager->GetHandler()), m_red(red), m_animacion(nullptr),
      m_paso(0), m_modo(mode)
{
    wxASSERT(m_red);
    // From here on the manager's answers reach this dialog's event table, until Finish puts the
    // previous handler back.
    m_manager->SetHandler(this);

    m_animacion = new wxAnimationPanel(m_panel, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                       wxTAB_TRAVERSAL, "animationpanel");
    // A swing back and forth.
    const char* const* frames[] = {busqueda_red_1_xpm, busqueda_red_2_xpm, busqueda_red_3_xpm,
                                   busqueda_red_4_xpm, busqueda_red_5_xpm, busqueda_red_6_xpm};
    // Ten frames, 0 to 5 and back down to 1, so the loop never shows the same end frame twice in a
    // row.
    for (int i : {0, 1, 2, 3, 4, 5, 4, 3, 2, 1})
        m_animacion->AddFrame(wxBitmap(frames[i]));
    m_animacion->m_mode = ANIMATION_CENTRED;
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_animacion, 1, wxEXPAND, 0);
    m_panel->SetSizer(sizer);
    sizer->Fit(m_panel);

    // Both parsers are built in every mode, so the logical channels are emptied here even before a
    // bus search.
    m_constructor.reset(new ConstructorRedNodos(m_red));
    m_cargador.reset(new CargadorDeDefiniciones(m_red));

    Fit();
    Layout();
}

// m_paso is 0 only in a bus search, which opens no construction. The flag check keeps an
// already-ended construction from being ended a second time.
void DlgRecuperaRedNodos::Finish(int code)
{
    // Every network retrieval ends the construction it began, once, whatever the outcome.
    if (m_paso != 0 && m_red->m_enConstruccion)
        m_red->EndConstruction();
    m_manager->SetHandler(m_prevHandler);
    EndModalRun(this, code);
}

void DlgRecuperaRedNodos::OnShow(wxShowEvent& event)
{
    // Only the show that FirstShow accepts starts work, so a later show sends no second request; a
    // mode other than the two known ones starts nothing.
    if (!FirstShow(event))
        return;
    if (m_modo == MODO_BUSCAR_SENSORES)
        StartSensorSearch();
    else if (m_modo == MODO_RECUPERAR_RED)
        StartNetworkRetrieval();
}

void DlgRecuperaRedNodos::StartSensorSearch()
{
    // Step 0 keeps Finish from ending a construction. A done answer here takes the non-network
    // branch of OnDataloggerDone.
    m_paso = 0;
    Started(m_manager->FindSensors(), "Controlador de bus actualizando red...");
}

void DlgRecuperaRedNodos::StartNetworkRetrieval()
{
    // The construction opens before the request, so every node the parser adds falls inside it;
    // Finish closes it.
    m_red->BeginConstruction();
    m_paso = 1;
    Started(m_manager->RetrieveNetwork(m_constructor.get()), L"Recuperando informaci\u00F3n de red...");
}

void DlgRecuperaRedNodos::Started(bool accepted, const wxString& status)
{
    // A refused request ends with RESULT_ERROR before the status line or processing is touched.
    if (!accepted) {
        RequestClose(RESULT_ERROR);
        return;
    }
    BeginProcessing();
    m_estado->SetLabel(status);
    GrowToContents(this);
}

void DlgRecuperaRedNodos::OnDataloggerDone(wxDataloggerResponseEvent&)
{
    // Answers that TakeAnswer rejects are ignored.
    if (!TakeAnswer())
        return;
    // Step 2 and a bus search (step 0) both end here; only step 1 goes on to the descriptors.
    if (m_paso != 1) {
        // A table that ends inside a record lacks at least that sensor.
        RequestClose(m_cargador->HasPartialRecord() ? RESULT_ERROR : RESULT_OK);
        return;
    }
    // A network cut short, or a node with more or fewer channels than it announced, must not
    // pass for the whole of it.
    if (m_constructor->m_damaged || !m_red->AllNodesComplete()) {
        RequestClose(RESULT_ERROR);
        return;
    }
    // Step 2 is set before the request, so the next done answer is read as the end of the
    // descriptor table.
    m_paso = 2;
    Started(m_manager->RetrieveDescriptors(m_cargador.get()), L"Recuperando informaci\u00F3n de programa...");
}

void DlgRecuperaRedNodos::OnSensorsFound(wxDataloggerResponseEvent&)
{
    if (TakeAnswer())
        RequestClose(RESULT_OK);
}

void DlgRecuperaRedNodos::OnDataloggerError(wxDataloggerResponseEvent&)
{
    if (TakeAnswer())
        RequestClose(RESULT_ERROR);
}

void DlgRecuperaRedNodos::OnClose(wxCloseEvent&)
{
    // Closing stops nothing itself; it asks for a close with RESULT_CANCELLED like any other
    // ending.
    RequestClose(RESULT_CANCELLED);
}
