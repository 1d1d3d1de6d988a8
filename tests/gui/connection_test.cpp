#include "configgroup.h"
#include "guitest.h"
#include "ids.h"
#include "linksettings.h"
#include "logport.h"
#include "mainframe.h"
#include "stationlink.h"

#include <algorithm>
#include <wx/toolbar.h>

namespace {

// Reaches the frame's protected parts.
class FrameProbe : public MainFrame
{
public:
    FrameProbe() : MainFrame(nullptr, wxID_ANY) {}

    using MainFrame::m_logComPort;
    using MainFrame::m_logPort;
    using MainFrame::m_state;
    using MainFrame::m_textMensajes;
};

class Connection : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        m_frame = new FrameProbe;
        m_frame->Show();
        RunEvents(20);
    }

    wxString Messages() { return m_frame->m_textMensajes->GetValue(); }

    wxColour ColourAt(long pos)
    {
        wxTextAttr style;
        m_frame->m_textMensajes->GetStyle(pos, style);
        return style.GetTextColour();
    }

    // The colour of the last line of the message log.
    wxColour LastLineColour()
    {
        const wxString text = Messages();
        const size_t start = text.rfind('\n', text.size() - 2);
        return ColourAt(start == wxString::npos ? 0 : static_cast<long>(start + 1));
    }

    void ExpectConnected(int family)
    {
        EXPECT_TRUE(Messages().EndsWith("Conexion OK.\n")) << Messages();
        EXPECT_EQ(LastLineColour(), wxColour(0, 0, 255));
        EXPECT_EQ(m_frame->m_state, STATE_CONNECTED);
        EXPECT_TRUE(m_frame->CheckConnection());
        EXPECT_EQ(m_frame->GetTitle(), family == EQUIPO_SELVIO ? "Tarvela Datalogger (Selvio)"
                                                               : "Tarvela Datalogger (NV500)");
        wxToolBar* toolbar = m_frame->GetToolBar();
        EXPECT_NE(toolbar->FindById(ID_DESCONECTAR), nullptr);
        for (int id = ID_CONFIGURAR_CANALES; id <= ID_BORRAR_DATOS; ++id)
            EXPECT_TRUE(toolbar->GetToolEnabled(id)) << "tool " << id;
    }

    void ExpectDisconnected()
    {
        EXPECT_EQ(m_frame->m_state, STATE_DISCONNECTED);
        EXPECT_FALSE(m_frame->CheckConnection());
        EXPECT_NE(m_frame->GetToolBar()->FindById(ID_CONEXION_DIRECTA), nullptr);
    }

    FrameProbe* m_frame = nullptr;
};

struct LinkCase
{
    int family;
    StationLink::Over over;
    const char* name;
};

class EveryFamilyAndLink : public Connection, public ::testing::WithParamInterface<LinkCase>
{
};

TEST_P(EveryFamilyAndLink, ConnectsAndDisconnectsThroughTheMenus)
{
    const LinkCase c = GetParam();
    StationLink link(c.family, c.over);
    ASSERT_TRUE(link.Connect(*m_frame)) << Messages();
    ExpectConnected(c.family);
    SaveScreenshot(m_frame, wxString("connected-") + c.name);

    ASSERT_TRUE(link.Disconnect(*m_frame));
    ExpectDisconnected();
    EXPECT_TRUE(Messages().EndsWith("Desconectar Equipo\n"));
    const std::vector<std::string> heard = link.Heard().Commands();
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.back(), "EXIT");
    // The traffic view shows this link's capture.
    m_frame->m_logPort->GetData()->Merge();
    EXPECT_FALSE(m_frame->m_logPort->GetData()->m_merged.empty());
}

INSTANTIATE_TEST_SUITE_P(Links, EveryFamilyAndLink,
                         ::testing::Values(LinkCase{EQUIPO_SELVIO, StationLink::TCP, "selvio-tcp"},
                                           LinkCase{EQUIPO_ORVANE, StationLink::TCP, "orvane-tcp"},
                                           LinkCase{EQUIPO_SELVIO, StationLink::PTY, "selvio-pty"},
                                           LinkCase{EQUIPO_ORVANE, StationLink::PTY, "orvane-pty"}),
                         [](const ::testing::TestParamInfo<LinkCase>& info) {
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

} // namespace
