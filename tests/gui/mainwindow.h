#ifndef TESTS_GUI_MAINWINDOW_H
#define TESTS_GUI_MAINWINDOW_H

// The main window under test, with fake drivers behind its manager.

#include "connection/dlginiciarconexion.h"
#include "dtlgmanager/dtlgmanager.h"
#include "fakedatalogger.h"
#include "guitest.h"
#include "mainframe.h"
#include "ports/logport.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>
#include <wx/toolbar.h>

// Reaches the frame's protected parts.
class FrameProbe : public MainFrame
{
public:
    FrameProbe() : MainFrame(nullptr, wxID_ANY) {}

    using MainFrame::m_buttonCancelar;
    using MainFrame::m_buttonEnviar;
    using MainFrame::m_buttonLimpiar;
    using MainFrame::m_logPort;
    using MainFrame::m_menubar;
    using MainFrame::m_notebook;
    using MainFrame::m_state;
    using MainFrame::m_textComando;
    using MainFrame::m_textMensajes;
    using MainFrame::m_textRespuesta;
};

// A port whose reads give what the test scripts, then 0.
class ScriptedReads : public ComBase
{
public:
    int Open() override { return 0; }
    int Close() override { return 0; }
    int Status() override { return 0; }
    int Read(char* buf, int len) override
    {
        ++reads;
        if (babbling) {
            std::fill(buf, buf + len, 'x');
            return len;
        }
        if (results.empty())
            return 0;
        const int r = results.front();
        results.erase(results.begin());
        for (int i = 0; i < r && i < len; ++i)
            buf[i] = 'x';
        return r;
    }
    int Write(const char*, int len) override { return len; }
    int Readv(char* buf, int len) override { return Read(buf, len); }
    int Writev(const char* buf, int len) override { return Write(buf, len); }
    void Sleep(int) override {}

    std::vector<int> results;
    std::atomic<int> reads{0};
    // A station that never stops sending.
    bool babbling = false;
};

class MainWindow : public GuiTest
{
protected:
    void Open()
    {
        m_frame = new FrameProbe;
        m_frame->Show();
        RunEvents(50);
    }

    // What Connect of the connection menu does once the link is built: the connecting dialog,
    // then the connected state.
    void Connect(DataloggerInterface* driver, bool orvane)
    {
        if (!m_frame)
            Open();
        m_frame->m_manager = orvane ? new OrvaneManager(m_frame, driver)
                                    : new DataloggerManager(m_frame, driver);
        m_frame->m_logPort.reset(new LogPort);
        m_frame->m_logPort->SetPort(m_port);
        DlgIniciarConexion dialog(m_frame, wxID_ANY, m_frame->m_manager, wxDefaultPosition,
                                  wxDefaultSize);
        ASSERT_EQ(dialog.ShowModal(), 0);
        m_frame->ChangeConnectionState(STATE_CONNECTED);
    }

    bool MenuEnabled(int id)
    {
        wxMenu* menu = nullptr;
        wxMenuItem* item = m_frame->m_menubar->FindItem(id, &menu);
        return item && item->IsEnabled();
    }

    // A user can only pick an enabled command; true when it ran.
    bool UserCommand(int id)
    {
        wxToolBar* toolbar = m_frame->GetToolBar();
        const bool tool = toolbar->FindById(id) && toolbar->GetToolEnabled(id);
        if (!tool && !MenuEnabled(id))
            return false;
        wxCommandEvent command(wxEVT_MENU, id);
        command.SetEventObject(m_frame);
        m_frame->GetEventHandler()->ProcessEvent(command);
        return true;
    }

    wxString Messages() { return m_frame->m_textMensajes->GetValue(); }

    // How long a user command kept the window, in seconds.
    double SecondsIn(int id)
    {
        const auto start = std::chrono::steady_clock::now();
        EXPECT_TRUE(UserCommand(id));
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    // An idle event that was queued before the state changed, on a link that is broken now.
    bool StaleIdleEventReadsThePort()
    {
        const int readsBefore = m_port->reads;
        m_port->results = {-1};
        wxQueueEvent(m_frame, new wxDataloggerResponseEvent(wxEVT_DATALOGGER_IDLE));
        // Queued behind it: once this has run, so has the idle event.
        auto handled = std::make_shared<bool>(false);
        m_frame->CallAfter([handled] { *handled = true; });
        EXPECT_TRUE(WaitFor([handled] { return *handled; }));
        const bool read = m_port->reads != readsBefore;
        // Left there, the broken link would meet the next drain, once the window is idle again.
        m_port->results.clear();
        return read;
    }

    bool LogEndsWith(const wxString& text)
    {
        return WaitFor([&] { return Messages().EndsWith(text); });
    }

    wxColour ColourAt(long pos)
    {
        wxTextAttr style;
        m_frame->m_textMensajes->GetStyle(pos, style);
        return style.GetTextColour();
    }

    void Close()
    {
        delete m_frame;
        m_frame = nullptr;
    }

    // The drivers outlive the frame, which is destroyed by TearDown.
    FakeDatalogger m_selvio;
    FakeOrvane m_orvane;
    FrameProbe* m_frame = nullptr;
    boost::shared_ptr<ScriptedReads> m_port{new ScriptedReads};
};

inline int Count(const wxString& text, const wxString& part)
{
    int n = 0;
    for (size_t at = text.find(part); at != wxString::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

inline std::string FileText(const wxString& path)
{
    std::ifstream in(path.fn_str(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

#endif
