/*
 * Declares the base of the main window: a WholeFrame that keeps its notebook, text views, buttons,
 * menus and status bar in protected pointers for a derived frame to use, and gives each user
 * action a protected virtual handler. Building the menus and wiring the handlers stay private, so
 * a derived frame changes behaviour by overriding those handlers.
 */
#ifndef TARVELA_MAINFRAMEGUI_H
#define TARVELA_MAINFRAMEGUI_H

#include "widgets/wholewindow.h"

#include <wx/button.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>

// Layout of the main window: notebook with the message log, the traffic page and the terminal,
// the menus and the status bar. Every handler only skips its event; MainFrame overrides them.
class MainFrameGui : public WholeFrame
{
public:
    // Takes the arguments of a wxFrame constructor: parent, identifier, title, position, size and
    // window style.
    MainFrameGui(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                 const wxSize& size, long style);
    ~MainFrameGui() override;

protected:
    // The notebook's page-change events carry a wxBookCtrlEvent, the type OnNotebookPageChanged
    // takes.
    wxNotebook* m_notebook;
    wxTextCtrl* m_textMensajes;
    wxPanel* m_panelES;
    wxTextCtrl* m_textComando;
    wxButton* m_buttonEnviar;
    wxButton* m_buttonCancelar;
    wxButton* m_buttonLimpiar;
    wxTextCtrl* m_textRespuesta;
    wxMenuBar* m_menubar;
    wxMenu* m_menuConexion;
    wxMenu* m_menuComandos;
    wxMenu* m_menuOpciones;
    wxMenu* m_menuEquipo;
    wxMenu* m_menuAyuda;
    wxStatusBar* m_statusBar;

    // Skip lets the event go on to other handlers and to the window's default processing; an
    // override that does not call it ends the event there, so one that handles only some cases
    // should skip the rest.
    virtual void OnKeyDown(wxKeyEvent& event) { event.Skip(); }
    virtual void OnNotebookPageChanged(wxBookCtrlEvent& event) { event.Skip(); }
    // For key-down events this matters most: without Skip the key never reaches the text control
    // as typed text.
    virtual void OnComandoKeyDown(wxKeyEvent& event) { event.Skip(); }
    virtual void OnEnviar(wxCommandEvent& event) { event.Skip(); }
    virtual void OnCancelar(wxCommandEvent& event) { event.Skip(); }
    virtual void OnLimpiar(wxCommandEvent& event) { event.Skip(); }
    virtual void OnConexionDirecta(wxCommandEvent& event) { event.Skip(); }
    virtual void OnConexionGsm(wxCommandEvent& event) { event.Skip(); }
    virtual void OnConexionTcpIp(wxCommandEvent& event) { event.Skip(); }
    virtual void OnConexionGprs(wxCommandEvent& event) { event.Skip(); }
    virtual void OnDesconectar(wxCommandEvent& event) { event.Skip(); }
    virtual void OnConfigurarCanales(wxCommandEvent& event) { event.Skip(); }
    virtual void OnVerSensores(wxCommandEvent& event) { event.Skip(); }
    virtual void OnRecuperarDatos(wxCommandEvent& event) { event.Skip(); }
    virtual void OnEnviarPrograma(wxCommandEvent& event) { event.Skip(); }
    virtual void OnRecuperarPrograma(wxCommandEvent& event) { event.Skip(); }
    virtual void OnFechaYHora(wxCommandEvent& event) { event.Skip(); }
    virtual void OnBorrarDatos(wxCommandEvent& event) { event.Skip(); }
    virtual void OnResetPrograma(wxCommandEvent& event) { event.Skip(); }
    virtual void OnCambiarCursor(wxCommandEvent& event) { event.Skip(); }
    virtual void OnRecuperarInforme(wxCommandEvent& event) { event.Skip(); }
    virtual void OnVolcarMemoria(wxCommandEvent& event) { event.Skip(); }
    virtual void OnConfiguracionPuerto(wxCommandEvent& event) { event.Skip(); }
    virtual void OnConfiguracionModem(wxCommandEvent& event) { event.Skip(); }
    virtual void OnConfiguracionTcpIp(wxCommandEvent& event) { event.Skip(); }
    virtual void OnConfiguracionAplicacion(wxCommandEvent& event) { event.Skip(); }
    virtual void OnDataloggerNV500(wxCommandEvent& event) { event.Skip(); }
    virtual void OnDataloggerSelvio(wxCommandEvent& event) { event.Skip(); }
    virtual void OnAcercaDe(wxCommandEvent& event) { event.Skip(); }

private:
    void BuildMenus();
    // Connects (or disconnects) every handler to its menu item or control.
    void AttachHandlers(bool attach);
};

#endif
