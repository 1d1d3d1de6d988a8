/*
 * Tests the serial, TCP and custom modem settings dialogs against the stored configuration. Each
 * test first replaces the global configuration with ini text through StartWith, then opens a
 * dialog. It opens it either from a main-window menu command, acting inside its modal loop through
 * RunFromMenu, or by building it directly. Afterwards it compares the configuration, saved back to
 * text by IniText, with the exact text expected. StartWith must run before the dialog opens so
 * that the dialog sees the given values.
 */
#include "connection/dlgcomportsettings.h"
#include "connection/dlgcustommodemsettings.h"
#include "connection/dlgsocketportsettings.h"
#include "connection/linksettings.h"
#include "connection/serialdevices.h"
#include "guitest.h"
#include "ids.h"
#include "mainframe.h"
#include "settings/configgroup.h"
#include "stationlink.h"
#include "streams/cp1252.h"

#include <functional>
#include <wx/app.h>
#include <wx/combobox.h>
#include <wx/fileconf.h>
#include <wx/sstream.h>
#include <wx/textctrl.h>

namespace {

// Delivers a button event straight to the button's handler, as a click would. A missing id fails
// the test, but the fatal assertion only leaves Click, not the caller.
void Click(wxDialog& dialog, int id)
{
    wxWindow* button = dialog.FindWindow(id);
    ASSERT_NE(button, nullptr) << id;
    wxCommandEvent click(wxEVT_BUTTON, id);
    // Handlers that look at the event's origin see the button itself.
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
}

// The configuration as the ini file holds it.
std::string IniText()
{
    wxStringOutputStream out;
    // Relies on StartWith having installed a wxFileConfig as the global configuration. Saving and
    // converting with CP1252 gives bytes comparable with the ini literals.
    dynamic_cast<wxFileConfig*>(wxConfigBase::Get())->Save(out, Cp1252Conv());
    return WxToCp1252(out.GetString());
}

class PortSettings : public GuiTest
{
protected:
    // Replaces the configuration by ini text, as a file left by an earlier run.
    void StartWith(const std::string& ini)
    {
        wxStringInputStream in(Cp1252ToWx(ini));
        wxFileConfig* config = new wxFileConfig(in, Cp1252Conv());
        // Values holding environment-variable references are read exactly as written.
        config->SetExpandEnvVars(false);
        // Set returns the configuration it replaces, which is deleted here; the new one stays with
        // wxConfigBase.
        delete wxConfigBase::Set(config);
    }

    void OpenFrame()
    {
        m_frame = new MainFrame(nullptr, wxID_ANY);
        m_frame->Show();
    }

    // Runs the menu command that opens dialog D; action runs inside its modal loop and must end it.
    template <class D>
    void RunFromMenu(int id, std::function<void(D&)> action)
    {
        if (!m_frame)
            OpenFrame();
        bool ran = false;
        // Queued for the event loop: MenuCommand shows the dialog modally, and its loop runs this
        // lambda while the dialog is a top-level window. With D as wxDialog, any open dialog
        // matches.
        wxTheApp->CallAfter([&] {
            for (wxWindow* window : wxTopLevelWindows) {
                if (D* dialog = dynamic_cast<D*>(window)) {
                    ran = true;
                    EXPECT_TRUE(dialog->IsModal());
                    action(*dialog);
                }
            }
        });
        // The action must end the modal loop, or this call never returns.
        ASSERT_TRUE(StationLink::MenuCommand(*m_frame, id));
        // Stays false when no top-level window of type D was open while the lambda ran.
        EXPECT_TRUE(ran);
    }

    MainFrame* m_frame = nullptr;
};

// Opening a dialog and confirming it changes nothing that is stored, whatever the stored values.
TEST_F(PortSettings, ConfirmingEachDialogKeepsTheStoredTextExactly)
{
    struct Case
    {
        int command;
        const char* ini;
    } cases[] = {
        {ID_CONFIG_PUERTO,
         "[NV500]\n[NV500/comport_settings]\nport=/dev/ttyUSB7\nbps=14400\nwordlen=7\nstopbits=2\n"
         "parity=odd\nflowctrl=xon_xoff\n"},
        {ID_CONFIG_PUERTO,
         "[NV500]\n[NV500/comport_settings]\nport=COM12\nbps=921600\nwordlen=8\nstopbits=1\n"
         "parity=none\nflowctrl=rts_cts\n"},
        {ID_CONFIG_TCPIP, "[NV500]\n[NV500/socketport_settings]\nhost=estacion.example\nport=2101\n"},
        // A Configure command without an Initialize one stays under its own key.
        {ID_CONFIG_MODEM,
         "[NV500]\n[NV500/cmodem_settings]\nreset=ATZ<cr>\ninitialize=\ndial=ATDT\n"
         "dial_suffix=<cr>\nhangup=ATH<cr>\nconfigure=AT&F<cr><lf>\nanswer=\nokay=OK\n"
         "connect=CONNECT 9600\nbusy=BUSY\nvoice=VOICE\nno_carrier=NO CARRIER\n"
         "no_dialtone=NO DIALTONE\nerror=ERROR\nring=RING\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ini);
        StartWith(c.ini);
        // Each case is confirmed twice, by OK and by the close box. The second pass starts from
        // the text the first left, so both must reproduce it byte for byte.
        for (int end : {wxID_OK, wxID_CLOSE}) {
            RunFromMenu<wxDialog>(c.command, [end](wxDialog& dialog) {
                EXPECT_EQ(dialog.GetTitle(), L"Configuración NV500");
                if (end == wxID_OK)
                    Click(dialog, wxID_OK);
                else
                    dialog.Close();
            });
            // An exact match, so any reordered key, added default or rewritten value fails.
            EXPECT_EQ(IniText(), c.ini);
        }
    }
}

TEST_F(PortSettings, SerialDialogStartsFromTheFamilyDefaults)
{
    struct Case
    {
        int family;
        const char* stored;
    } cases[] = {
        {ID_EQUIPO_NV500, "[NV500]\n[NV500/comport_settings]\nport=COM1\nbps=38400\nwordlen=8\n"
                          "stopbits=1\nparity=none\nflowctrl=rts_cts\n"},
        {ID_EQUIPO_SELVIO, "[Selvio]\n[Selvio/comport_settings]\nport=COM1\nbps=9600\nwordlen=8\n"
                           "stopbits=1\nparity=none\nflowctrl=none\n"},
    };
    for (const Case& c : cases) {
        // With nothing stored, confirming writes the family's defaults: 38400 and rts_cts for
        // NV500, 9600 and no flow control for Selvio.
        StartWith("");
        OpenFrame();
        ASSERT_TRUE(StationLink::MenuCommand(*m_frame, c.family));
        RunFromMenu<DlgComPortSettings>(ID_CONFIG_PUERTO, [](DlgComPortSettings& dialog) {
            // Only "OK" is offered.
            EXPECT_FALSE(dialog.FindWindow(wxID_CANCEL)->IsShown());
            EXPECT_FALSE(dialog.FindWindow(ID_GUARDAR_CONFIGURACION)->IsShown());
            // The label is "&Aceptar" only when Cancel is shown, as the flags test checks.
            EXPECT_EQ(dialog.FindWindow(wxID_OK)->GetLabel(), "OK");
            Click(dialog, wxID_OK);
        });
        EXPECT_EQ(IniText(), c.stored);
        // Cleared so that no later call reuses the deleted frame.
        delete m_frame;
        m_frame = nullptr;
    }
}

TEST_F(PortSettings, SerialDialogListsTheDevicesPresentAndStoresWhatIsChosen)
{
    StartWith("[Selvio]\n[Selvio/comport_settings]\nport=com3\n");
    OpenFrame();
    ASSERT_TRUE(StationLink::MenuCommand(*m_frame, ID_EQUIPO_SELVIO));
    RunFromMenu<DlgComPortSettings>(ID_CONFIG_PUERTO, [](DlgComPortSettings& dialog) {
        // In layout order: port, bps, word length, stop bits, parity, flow control.
        const std::vector<wxComboBox*> boxes = Controls<wxComboBox>(&dialog);
        ASSERT_EQ(boxes.size(), 6u);
        wxArrayString expected;
        for (const wxString& device : ListSerialDevices())
            expected.push_back(device);
        // The stored "com3" is shown upper-cased and appended after the devices found.
        expected.push_back("COM3");
        EXPECT_EQ(boxes[0]->GetStrings(), expected);
        EXPECT_EQ(boxes[0]->GetValue(), "COM3");
        EXPECT_EQ(boxes[1]->GetValue(), "9600");
        EXPECT_EQ(boxes[4]->GetValue(), "Ninguna");
        EXPECT_EQ(boxes[5]->GetValue(), "Ninguno");
        // A device the list does not hold can be typed.
        boxes[0]->SetValue("/dev/pts/7");
        boxes[1]->SetStringSelection("115200");
        boxes[2]->SetStringSelection("7");
        boxes[3]->SetStringSelection("2");
        boxes[4]->SetStringSelection("Par");
        boxes[5]->SetStringSelection("Hardware");
        Click(dialog, wxID_OK);
    });
    // Only the port was stored, yet confirming writes all six keys.
    EXPECT_EQ(IniText(), "[Selvio]\n[Selvio/comport_settings]\nport=/dev/pts/7\nbps=115200\nwordlen=7\n"
                         "stopbits=2\nparity=even\nflowctrl=rts_cts\n");
}

TEST_F(PortSettings, TcpDialogRefusesABadHostOrAPortOutOfRange)
{
    StartWith("");
    RunFromMenu<DlgSocketPortSettings>(ID_CONFIG_TCPIP, [](DlgSocketPortSettings& dialog) {
        const std::vector<wxTextCtrl*> fields = Controls<wxTextCtrl>(&dialog);
        ASSERT_EQ(fields.size(), 2u);
        // The values shown when nothing is stored.
        EXPECT_EQ(fields[0]->GetValue(), "0.0.0.0");
        EXPECT_EQ(fields[1]->GetValue(), "23");
        const char* const refused[][2] = {
            {"127.0.0.1", "70000"}, {"127.0.0.1", "0"}, {"127.0.0.1", "-1"},
            {"127.0.0.1", "veintitres"}, {"", "23"}, {"  ", "23"},
            {"127.0.0.1", "4294967319"}, // 2^32 + 23: out of range, not port 23
            // No host has blanks or control characters in its name.
            {" 127.0.0.1", "23"}, {"127.0.0.1 ", "23"}, {"estacion norte", "23"}, {"estacion\tnorte", "23"},
            {"127.0.0.1\r", "23"}, {"127.0.0.1\x01", "23"},
        };
        for (const auto& r : refused) {
            fields[0]->SetValue(r[0]);
            fields[1]->SetValue(r[1]);
            // Each refused click shows a message box, answered here in advance.
            AnswerNextMessageDialog(wxID_OK);
            Click(dialog, wxID_OK);
            // A refused value keeps the dialog open.
            EXPECT_TRUE(dialog.IsModal()) << r[0] << ":" << r[1];
            EXPECT_EQ(IniText(), "") << "nothing stored";
        }
        // The close box too.
        AnswerNextMessageDialog(wxID_OK);
        dialog.Close();
        EXPECT_TRUE(dialog.IsModal());
        fields[0]->SetValue("estacion-norte.example");
        // 65535, the highest port, is accepted.
        fields[1]->SetValue("65535");
        Click(dialog, wxID_OK);
    });
    EXPECT_EQ(IniText(), "[NV500]\n[NV500/socketport_settings]\nhost=estacion-norte.example\nport=65535\n");
}

TEST_F(PortSettings, ModemDialogShowsTheEscapedStrings)
{
    StartWith("");
    RunFromMenu<DlgCustomModemSettings>(ID_CONFIG_MODEM, [](DlgCustomModemSettings& dialog) {
        const std::vector<wxTextCtrl*> fields = Controls<wxTextCtrl>(&dialog);
        // Fields follow the ini keys in order: 0 reset, 1 initialize, 5 configure, 14 ring.
        ASSERT_EQ(fields.size(), 15u);
        EXPECT_EQ(fields[0]->GetValue(), "ATZ<cr>");
        EXPECT_EQ(fields[5]->GetValue(), "ATE1Q0M1X1V1S6=3<cr>");
        EXPECT_EQ(fields[14]->GetValue(), "RING");
        fields[1]->SetValue("AT&F<cr><lf>");
        fields[5]->SetValue(""); // Configure emptied
        Click(dialog, wxID_OK);
    });
    const ModemDescription stored = LoadModemSettings("NV500", ModemDescription());
    // Escapes are decoded, so <cr><lf> becomes "\r\n". The emptied Configure string follows
    // Initialize.
    EXPECT_EQ(stored.m_init, (std::vector<std::string>{"AT&F\r\n", ""}));
    ConfigGroup group("NV500/cmodem_settings");
    // The "?" default tells an absent key from an empty one that was stored.
    EXPECT_EQ(group->Read("configure", "?"), "");
}

TEST_F(PortSettings, FlagsDecideTheButtonsAndWhatStores)
{
    struct Case
    {
        int flags;
        bool cancelShown;
        bool saveShown;
        // Per the table, Cancel and the close box differ: with PORTDLG_CANCEL, Cancel stores
        // nothing but the close box stores. With PORTDLG_SAVE, only the save button stores.
        int action; // the button clicked, or wxID_CLOSE for the close box
        bool stores;
    } cases[] = {
        {PORTDLG_LOAD, false, false, wxID_OK, true},
        {PORTDLG_LOAD, false, false, wxID_CLOSE, true},
        {PORTDLG_LOAD | PORTDLG_CANCEL, true, false, wxID_CANCEL, false},
        {PORTDLG_LOAD | PORTDLG_CANCEL, true, false, wxID_CLOSE, true},
        {PORTDLG_LOAD | PORTDLG_SAVE, false, true, wxID_OK, false},
        {PORTDLG_LOAD | PORTDLG_SAVE, false, true, wxID_CLOSE, false},
        {PORTDLG_LOAD | PORTDLG_SAVE, false, true, ID_GUARDAR_CONFIGURACION, true},
        {PORTDLG_SAVE | PORTDLG_CANCEL, true, false, wxID_OK, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flags " << c.flags << " action " << c.action);
        StartWith("");
        // Built without the menu, so the dialog is not modal and clicks act at once.
        DlgSocketPortSettings* dialog = new DlgSocketPortSettings(nullptr, wxID_ANY, "TCP", c.flags, "NV500");
        EXPECT_EQ(dialog->FindWindow(wxID_CANCEL)->IsShown(), c.cancelShown);
        EXPECT_EQ(dialog->FindWindow(wxID_OK)->GetLabel(), c.cancelShown ? "&Aceptar" : "OK");
        EXPECT_EQ(dialog->FindWindow(ID_GUARDAR_CONFIGURACION)->IsShown(), c.saveShown);
        // Field 1 is the port. Its default of 23 tells whether the change to 2101 was stored.
        Controls<wxTextCtrl>(dialog)[1]->SetValue("2101");
        if (c.action == wxID_CLOSE)
            dialog->Close();
        else
            Click(*dialog, c.action);
        EXPECT_EQ(LoadSocketPortSettings("NV500", DefaultSocketSettings()).m_port, c.stores ? 2101 : 23);
        // Destroy only schedules the deletion of a top-level window; running events lets it happen
        // before the next case.
        dialog->Destroy();
        RunEvents(0);
    }
}

TEST_F(PortSettings, Screenshots)
{
    StartWith("");
    const std::pair<int, const char*> dialogs[] = {
        {ID_CONFIG_PUERTO, "serial-settings"}, {ID_CONFIG_TCPIP, "tcp-settings"}, {ID_CONFIG_MODEM, "modem-settings"}};
    for (const auto& d : dialogs) {
        const wxString name = d.second;
        RunFromMenu<wxDialog>(d.first, [name](wxDialog& dialog) {
            // Every dialog opens on empty settings, so the images show the defaults.
            SaveScreenshot(&dialog, name);
            Click(dialog, wxID_OK);
        });
    }
}

} // namespace
