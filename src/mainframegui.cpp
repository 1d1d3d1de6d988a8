/*
 * Builds the main window's widgets: a notebook with a message log page, an empty E/S panel for the
 * subclass to fill, and a terminal page, plus the menu bar and a status bar. Handlers are virtual
 * members that a subclass overrides. AttachHandlers binds them after every control exists, and the
 * destructor unbinds them from the same list through one helper, so the binding and unbinding stay
 * in step. Menu events with these ids also come from toolbar tools.
 */
#include "mainframegui.h"

#include "ids.h"
#include "widgets/fonts.h"

#include <wx/sizer.h>
#include <wx/stattext.h>

namespace {

// Links a menu id to the handler called for it. Two ids may share one handler.
struct MenuCommand
{
    int id;
    void (MainFrameGui::*handler)(wxCommandEvent&);
};

// One function does both Bind and Unbind, with the same arguments, so that Unbind finds the exact
// binding that Bind made.
template <class Event, class Handler>
void Attach(bool attach, wxEvtHandler* source, const wxEventTypeTag<Event>& type,
            void (MainFrameGui::*method)(Event&), Handler* handler, int id = wxID_ANY)
{
    if (attach)
        source->Bind(type, method, handler, id);
    else
        source->Unbind(type, method, handler, id);
}

} // namespace

MainFrameGui::MainFrameGui(wxWindow* parent, wxWindowID id, const wxString& title,
                           const wxPoint& pos, const wxSize& size, long style)
    : WholeFrame(parent, id, title, pos, size, style, "frame")
{
    wxBoxSizer* frameSizer = new wxBoxSizer(wxVERTICAL);
    wxPanel* panel = new wxPanel(this, wxID_ANY);
    wxBoxSizer* panelSizer = new wxBoxSizer(wxVERTICAL);
    m_notebook = new wxNotebook(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, "notebook");

    wxPanel* pageMensajes = new wxPanel(m_notebook, wxID_ANY);
    wxBoxSizer* mensajesSizer = new wxBoxSizer(wxVERTICAL);
    m_textMensajes = new wxTextCtrl(pageMensajes, wxID_ANY, wxEmptyString, wxDefaultPosition,
                                    wxDefaultSize, wxTE_RICH | wxTE_MULTILINE | wxTE_READONLY);
    mensajesSizer->Add(m_textMensajes, 1, wxALL | wxEXPAND, 5);
    pageMensajes->SetSizer(mensajesSizer);
    m_notebook->AddPage(pageMensajes, "Mensajes", true);

    m_panelES = new wxPanel(m_notebook, wxID_ANY);
    m_notebook->AddPage(m_panelES, "E/S", false);

    wxPanel* pageTerminal = new wxPanel(m_notebook, wxID_ANY);
    wxBoxSizer* terminalSizer = new wxBoxSizer(wxVERTICAL);
    wxBoxSizer* comandoRow = new wxBoxSizer(wxHORIZONTAL);
    wxStaticText* comandoLabel = new wxStaticText(pageTerminal, wxID_ANY, "Comando:");
    comandoLabel->Wrap(-1);
    // The command row is split 1:4:1:1 among label, entry and the two buttons.
    comandoRow->Add(comandoLabel, 1, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    // wxTE_PROCESS_ENTER makes Enter raise wxEVT_TEXT_ENTER, which is bound to OnEnviar, just as
    // the Enviar button is.
    m_textComando = new wxTextCtrl(pageTerminal, wxID_ANY, wxEmptyString, wxDefaultPosition,
                                   wxDefaultSize, wxTE_PROCESS_ENTER);
    comandoRow->Add(m_textComando, 4, wxALL, 5);
    m_buttonEnviar = new wxButton(pageTerminal, wxID_ANY, "Enviar");
    comandoRow->Add(m_buttonEnviar, 1, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    m_buttonCancelar = new wxButton(pageTerminal, wxID_ANY, "Cancelar");
    comandoRow->Add(m_buttonCancelar, 1, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    terminalSizer->Add(comandoRow, 0, wxEXPAND, 5);

    wxBoxSizer* respuestaRow = new wxBoxSizer(wxHORIZONTAL);
    wxStaticText* respuestaLabel = new wxStaticText(pageTerminal, wxID_ANY, "Respuesta:");
    respuestaLabel->Wrap(-1);
    respuestaRow->Add(respuestaLabel, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    respuestaRow->AddStretchSpacer(5);
    m_buttonLimpiar = new wxButton(pageTerminal, wxID_ANY, "Limpiar");
    respuestaRow->Add(m_buttonLimpiar, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    terminalSizer->Add(respuestaRow, 0, wxEXPAND, 5);

    m_textRespuesta = new wxTextCtrl(pageTerminal, wxID_ANY, wxEmptyString, wxDefaultPosition,
                                     wxDefaultSize,
                                     wxTE_MULTILINE | wxTE_READONLY | wxTE_RICH2 | wxHSCROLL);
    m_textRespuesta->SetFont(MakeFont(10, wxFONTFAMILY_SWISS, wxFONTWEIGHT_NORMAL, "Lucida Console"));
    terminalSizer->Add(m_textRespuesta, 1, wxALL | wxEXPAND, 5);
    pageTerminal->SetSizer(terminalSizer);
    m_notebook->AddPage(pageTerminal, "Terminal", false);

    panelSizer->Add(m_notebook, 1, wxEXPAND, 0);
    panel->SetSizer(panelSizer);
    frameSizer->Add(panel, 1, wxEXPAND, 0);
    SetSizer(frameSizer);
    Layout();

    BuildMenus();
    m_statusBar = CreateStatusBar(1, wxSTB_SIZEGRIP, wxID_ANY, "status_line");

    // Done last because it binds to m_notebook, m_textComando and the buttons, which must already
    // exist.
    AttachHandlers(true);
}

MainFrameGui::~MainFrameGui()
{
    AttachHandlers(false);
}

void MainFrameGui::BuildMenus()
{
    // MainFrame enables menu items by id ranges, so the ids given to the items here decide which
    // ones follow the connection state.
    m_menubar = new wxMenuBar(0);

    m_menuConexion = new wxMenu();
    m_menuConexion->Append(ID_CONEXION_DIRECTA, "&Conexion Directa");
    m_menuConexion->Append(ID_CONEXION_GSM, "Conexion GSM");
    m_menuConexion->Append(ID_CONEXION_TCPIP, "Conexion TCP/IP");
    m_menuConexion->Append(ID_CONEXION_GPRS, "Conexion GPRS");
    m_menuConexion->Append(ID_DESCONECTAR, "&Desconectar");
    m_menubar->Append(m_menuConexion, "&Conexion");

    m_menuComandos = new wxMenu();
    m_menuComandos->AppendSeparator();
    m_menuComandos->Append(ID_CONFIGURAR_CANALES, "Configurar canales...");
    m_menuComandos->AppendSeparator();
    m_menuComandos->Append(ID_VER_SENSORES, "Ver Sensores");
    m_menuComandos->Append(ID_RECUPERAR_NUEVO, "&Recuperar Nuevo");
    m_menuComandos->Append(ID_RECUPERAR_TODO, "&Recuperar Todo");
    m_menuComandos->Append(ID_ENVIAR_PROGRAMA, "&Enviar Programa");
    m_menuComandos->Append(ID_RECUPERAR_PROGRAMA, "&Recuperar Programa");
    m_menuComandos->Append(ID_FECHA_HORA, "&Fecha y Hora");
    m_menuComandos->Append(ID_BORRAR_DATOS, "&Borrar Datos");
    m_menuComandos->Append(ID_RESET_PROGRAMA, "&Reset de Programa");
    m_menuComandos->Append(ID_CAMBIAR_CURSOR, "&Cambiar cursor de datos");
    m_menuComandos->Append(ID_INFORME_DEPURACION, L"Recuperar informe de depuración");
    m_menuComandos->Append(ID_VOLCAR_MEMORIA, "Volcar memoria flash");
    m_menubar->Append(m_menuComandos, "Co&mandos");

    m_menuOpciones = new wxMenu();
    m_menuOpciones->Append(ID_CONFIG_PUERTO, "Configuracion de &Puerto");
    m_menuOpciones->Append(ID_CONFIG_MODEM, "Configuracion de &Modem");
    m_menuOpciones->Append(ID_CONFIG_TCPIP, "Configuracion TCP/IP");
    m_menuOpciones->Append(ID_CONFIG_APLICACION, "Configuracion de la &Aplicacion");
    m_menuOpciones->AppendSeparator();
    m_menuEquipo = new wxMenu();
    m_menuEquipo->AppendCheckItem(ID_EQUIPO_NV500, "Datalogger &NV500");
    m_menuEquipo->AppendCheckItem(ID_EQUIPO_SELVIO, "Datalogger &Selvio");
    m_menuOpciones->AppendSubMenu(m_menuEquipo, "&Seleccion de Equipo");
    m_menubar->Append(m_menuOpciones, "&Opciones");

    m_menuAyuda = new wxMenu();
    m_menuAyuda->Append(ID_ACERCA_DE, "&Acerca de...");
    m_menubar->Append(m_menuAyuda, "A&yuda");

    // The frame takes ownership of the menu bar and its menus.
    SetMenuBar(m_menubar);
}

void MainFrameGui::AttachHandlers(bool attach)
{
    // ID_RECUPERAR_NUEVO and ID_RECUPERAR_TODO both go to OnRecuperarDatos, which must tell them
    // apart by the event.
    static const MenuCommand commands[] = {
        {ID_CONEXION_DIRECTA, &MainFrameGui::OnConexionDirecta},
        {ID_CONEXION_GSM, &MainFrameGui::OnConexionGsm},
        {ID_CONEXION_TCPIP, &MainFrameGui::OnConexionTcpIp},
        {ID_CONEXION_GPRS, &MainFrameGui::OnConexionGprs},
        {ID_DESCONECTAR, &MainFrameGui::OnDesconectar},
        {ID_CONFIGURAR_CANALES, &MainFrameGui::OnConfigurarCanales},
        {ID_VER_SENSORES, &MainFrameGui::OnVerSensores},
        {ID_RECUPERAR_NUEVO, &MainFrameGui::OnRecuperarDatos},
        {ID_RECUPERAR_TODO, &MainFrameGui::OnRecuperarDatos},
        {ID_ENVIAR_PROGRAMA, &MainFrameGui::OnEnviarPrograma},
        {ID_RECUPERAR_PROGRAMA, &MainFrameGui::OnRecuperarPrograma},
        {ID_FECHA_HORA, &MainFrameGui::OnFechaYHora},
        {ID_BORRAR_DATOS, &MainFrameGui::OnBorrarDatos},
        {ID_RESET_PROGRAMA, &MainFrameGui::OnResetPrograma},
        {ID_CAMBIAR_CURSOR, &MainFrameGui::OnCambiarCursor},
        {ID_INFORME_DEPURACION, &MainFrameGui::OnRecuperarInforme},
        {ID_VOLCAR_MEMORIA, &MainFrameGui::OnVolcarMemoria},
        {ID_CONFIG_PUERTO, &MainFrameGui::OnConfiguracionPuerto},
        {ID_CONFIG_MODEM, &MainFrameGui::OnConfiguracionModem},
        {ID_CONFIG_TCPIP, &MainFrameGui::OnConfiguracionTcpIp},
        {ID_CONFIG_APLICACION, &MainFrameGui::OnConfiguracionAplicacion},
        {ID_EQUIPO_NV500, &MainFrameGui::OnDataloggerNV500},
        {ID_EQUIPO_SELVIO, &MainFrameGui::OnDataloggerSelvio},
        {ID_ACERCA_DE, &MainFrameGui::OnAcercaDe},
    };
    // wxEVT_MENU is also the toolbar's event type, so toolbar tools with these ids reach the same
    // handlers.
    for (const MenuCommand& c : commands)
        Attach(attach, this, wxEVT_MENU, c.handler, this, c.id);
    Attach(attach, this, wxEVT_KEY_DOWN, &MainFrameGui::OnKeyDown, this);
    Attach(attach, m_notebook, wxEVT_NOTEBOOK_PAGE_CHANGED, &MainFrameGui::OnNotebookPageChanged, this);
    Attach(attach, m_textComando, wxEVT_KEY_DOWN, &MainFrameGui::OnComandoKeyDown, this);
    Attach(attach, m_textComando, wxEVT_TEXT_ENTER, &MainFrameGui::OnEnviar, this);
    Attach(attach, m_buttonEnviar, wxEVT_BUTTON, &MainFrameGui::OnEnviar, this);
    Attach(attach, m_buttonCancelar, wxEVT_BUTTON, &MainFrameGui::OnCancelar, this);
    Attach(attach, m_buttonLimpiar, wxEVT_BUTTON, &MainFrameGui::OnLimpiar, this);
}
