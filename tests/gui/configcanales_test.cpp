// The sensor-network configuration of an Orvane station through the main window: reading the
// network, sending the wiring, calibrating a channel, against the simulated station over
// loopback TCP.
#include "channels/dlgcalibracion.h"
#include "channels/dlgconectarcanalesorvane.h"
#include "channels/dlgconfigcanales.h"
#include "channels/dlgrecuperarednodos.h"
#include "dtlgmanager/dtlgmanager.h"
#include "fakedatalogger.h"
#include "ids.h"
#include "orvanestation.h"
#include "stationlink.h"
#include "transfertest.h"

#include <cstring>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/clipbrd.h>
#include <wx/frame.h>
#include <wx/gauge.h>
#include <wx/listctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>

namespace {

OrvaneModel& Model(SimStation& s)
{
    return static_cast<OrvaneStation&>(s.Protocol()).Model();
}

// The sample station's channels in order: T1 and H1 of node 1, R1 of node 5.
enum
{
    T1,
    H1,
    R1,
};

OrvaneChannel& Channel(SimStation& s, int which)
{
    OrvaneModel& m = Model(s);
    return which == R1 ? m.nodes[1].channels[0] : m.nodes[0].channels[which];
}

// The logical channel each channel of the station is wired to.
std::vector<int> Wiring(StationLink& link)
{
    return link.Server().With([](SimStation& s) {
        return std::vector<int>{Channel(s, T1).logical, Channel(s, H1).logical, Channel(s, R1).logical};
    });
}

CalibrationData StationCalibration(StationLink& link, int which)
{
    return link.Server().With([which](SimStation& s) { return Channel(s, which).calibration; });
}

// The lines the station heard that begin with one of the words.
std::vector<std::string> Heard(StationLink& link, std::initializer_list<const char*> words)
{
    std::vector<std::string> lines;
    for (const std::string& line : link.Heard().Commands())
        for (const char* word : words)
            if (line.rfind(word, 0) == 0)
                lines.push_back(line);
    return lines;
}

// Runs step inside the modal loop of the next dialog of that class, once it is the innermost
// one and the toolkit has shown it. Between two looks the loop runs, so a dialog that is ending
// ends.
template <class Dialog> void WhenOpen(std::function<void(Dialog*)> step)
{
    const auto open = [] {
        Dialog* dialog = dynamic_cast<Dialog*>(InnermostModal());
        return dialog && ShownByToolkit(dialog) ? dialog : nullptr;
    };
    WhenReady([open] { return open() != nullptr; }, [open, step] { step(open()); }, "the dialog never opened");
}

// A click on the button with that id inside window, from the button, as the user makes it.
void Click(wxWindow* window, int id)
{
    wxWindow* button = window->FindWindow(id);
    ASSERT_NE(button, nullptr) << id;
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
}

wxTreeCtrl* Tree(wxWindow* dialog)
{
    return Controls<wxTreeCtrl>(dialog).at(0);
}

// The item of the tree whose text begins with text; not Ok when there is none.
wxTreeItemId FindItem(wxTreeCtrl* tree, const wxTreeItemId& from, const wxString& text)
{
    if (tree->GetItemText(from).StartsWith(text))
        return from;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree->GetFirstChild(from, cookie); child.IsOk();
         child = tree->GetNextChild(from, cookie)) {
        const wxTreeItemId found = FindItem(tree, child, text);
        if (found.IsOk())
            return found;
    }
    return wxTreeItemId();
}

// A right click on the tree item that begins with text.
void RightClick(wxWindow* dialog, const wxString& text)
{
    wxTreeCtrl* tree = Tree(dialog);
    const wxTreeItemId item = FindItem(tree, tree->GetRootItem(), text);
    ASSERT_TRUE(item.IsOk()) << text;
    wxTreeEvent click(wxEVT_TREE_ITEM_RIGHT_CLICK, tree, item);
    tree->GetEventHandler()->ProcessEvent(click);
}

// The calibration fields: x[0] to x[5], then y[0] to y[5].
std::vector<wxTextCtrl*> Fields(wxWindow* dialog)
{
    return Controls<wxTextCtrl>(dialog);
}

void Type(wxWindow* dialog, const std::vector<const char*>& x, const std::vector<const char*>& y)
{
    std::vector<wxTextCtrl*> fields = Fields(dialog);
    for (int i = 0; i < CALIBRATION_ROWS; ++i) {
        fields[i]->SetValue(i < static_cast<int>(x.size()) ? x[i] : "");
        fields[CALIBRATION_ROWS + i]->SetValue(i < static_cast<int>(y.size()) ? y[i] : "");
    }
}

bool Filled(wxWindow* dialog)
{
    return !Fields(dialog)[0]->GetValue().empty();
}

CalibrationData Table(std::vector<float> x, std::vector<float> y, int count)
{
    CalibrationData data;
    for (size_t i = 0; i < x.size(); ++i) {
        data.m_x[i] = x[i];
        data.m_y[i] = y[i];
    }
    data.m_numPoints = static_cast<uint8_t>(count);
    return data;
}

uint32_t Bits(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// The same points to the bit, and the same count.
void ExpectTable(const CalibrationData& got, const CalibrationData& want)
{
    EXPECT_EQ(got.m_numPoints, want.m_numPoints);
    for (int i = 0; i < CALIBRATION_ROWS; ++i) {
        EXPECT_EQ(Bits(got.m_x[i]), Bits(want.m_x[i])) << "x[" << i << "] " << got.m_x[i];
        EXPECT_EQ(Bits(got.m_y[i]), Bits(want.m_y[i])) << "y[" << i << "] " << got.m_y[i];
    }
}

// The calibration the sample station's T1 starts with in these tests.
const CalibrationData kStored = Table({0, 1, 2}, {10, 20, 30.5f}, 2);

class ChannelConfig : public TransferTest
{
protected:
    void SetUp() override
    {
        TransferTest::SetUp();
        m_link.reset(new StationLink(EQUIPO_ORVANE));
        m_link->Server().With([](SimStation& s) {
            Channel(s, T1).calibration = kStored;
            Model(s).findTime = SimMs(50);
            return 0;
        });
    }
    // The frame goes first: it ends its connection to the station.
    void TearDown() override
    {
        TransferTest::TearDown();
        m_link.reset();
    }

    void Connect() { ASSERT_TRUE(m_link->Connect(*m_frame)) << Messages(); }

    template <class F> auto Station(F f) { return m_link->Server().With(f); }

    // From now on every answer takes long enough for the user to act while it is on its way.
    // Slow enough that a test thread stalled by a loaded machine still acts before the answer.
    void AnswerSlowly()
    {
        Station([](SimStation& s) {
            s.Faults().latency = SimMs(1000);
            return 0;
        });
    }

    // Once the next configuration has read the network, runs step in it; leaves it with "Salir"
    // if step did not end it.
    static void WhenConfiguring(const std::function<void(DlgConfigCanales*)>& step)
    {
        WhenOpen<DlgRecuperaRedNodos>([step](DlgRecuperaRedNodos*) {
            WhenOpen<DlgConfigCanales>([step](DlgConfigCanales* dialog) {
                step(dialog);
                if (dialog->IsModal())
                    Click(dialog, ID_SALIR);
            });
        });
    }

    // Opens the configuration through the menu and runs step in it as WhenConfiguring does. The
    // station's sink is the main window again afterwards.
    void Configure(const std::function<void(DlgConfigCanales*)>& step)
    {
        WhenConfiguring(step);
        ASSERT_TRUE(StationLink::MenuCommand(*m_frame, ID_CONFIGURAR_CANALES));
        EXPECT_EQ(m_frame->m_manager->GetHandler(), m_frame);
    }

    // In the configuration: a right click on T1 opens its calibration, where step runs.
    static void Calibrate(DlgConfigCanales* config, const std::function<void(DlgCalibracion*)>& step)
    {
        WhenOpen<DlgCalibracion>(step);
        RightClick(config, "T1");
        EXPECT_EQ(InnermostModal(), config) << "the calibration has ended";
    }

    std::unique_ptr<StationLink> m_link;
};

TEST_F(ChannelConfig, OpensOnTheStationsNetworkAndProgram)
{
    Connect();
    Configure([this](DlgConfigCanales* dialog) {
        EXPECT_EQ(m_frame->m_manager->GetHandler(), dialog);
        wxTreeCtrl* tree = Tree(dialog);
        const wxTreeItemId root = tree->GetRootItem();
        EXPECT_EQ(tree->GetItemText(root), "Bus");
        EXPECT_EQ(tree->GetChildrenCount(root, false), 2u);
        for (const char* item : {"Nodo T/H", "T1 <-> Temp (0)", "H1 <-> Hum (1)", "Nodo Rad", "R1"})
            EXPECT_TRUE(FindItem(tree, root, item).IsOk()) << item;
        wxListCtrl* list = Controls<wxListCtrl>(dialog).at(0);
        ASSERT_EQ(list->GetItemCount(), 3);
        EXPECT_EQ(list->GetItemText(0, 2), "Nodo: 00101 Canal: 0");
        EXPECT_EQ(list->GetItemText(2, 2), "<no conectado>");
        SaveScreenshot(dialog, "channel-configuration");
        // Also where the window is not maximised (no window manager here), every button shows.
        for (wxButton* button : Controls<wxButton>(dialog)) {
            if (button->GetLabel().empty())
                continue; // the picture buttons have the size of their picture
            const wxRect shown = button->GetScreenRect();
            EXPECT_GE(shown.width, button->GetBestSize().x) << button->GetLabel();
            EXPECT_TRUE(dialog->GetScreenRect().Contains(shown)) << button->GetLabel();
        }

        // Only a channel opens a calibration.
        RightClick(dialog, "Bus");
        RightClick(dialog, "Nodo Rad");
        EXPECT_EQ(InnermostModal(), dialog);
    });
    EXPECT_EQ(Heard(*m_link, {"RETNET", "RETDESC", "GETCAL"}), (std::vector<std::string>{"RETNET", "RETDESC"}));
}

// Auto-connect wires the program's channels by name; "Programar" takes every channel off, then
// sends each connection in the order of the logical channels, and the station holds them.
TEST_F(ChannelConfig, ProgramarSendsTheWiringInOrder)
{
    Station([](SimStation& s) {
        const char* names[] = {"NR_0", "NT_0", "NH_0"};
        for (int i = 0; i < 3; ++i)
            Model(s).descriptors[i].name = names[i];
        return 0;
    });
    Connect();
    Station([](SimStation& s) {
        s.Faults().latency = SimMs(50);
        return 0;
    });
    Configure([](DlgConfigCanales* dialog) {
        Click(dialog, ID_AUTO_CONECTAR);
        wxListCtrl* list = Controls<wxListCtrl>(dialog).at(0);
        EXPECT_EQ(list->GetItemText(0, 2), "Nodo: 00105 Canal: 0");
        WhenOpen<DlgConectarCanalesOrvane>([](DlgConectarCanalesOrvane* progress) {
            EXPECT_EQ(Controls<wxGauge>(progress).at(0)->GetRange(), 3);
            bool captioned = false;
            for (wxStaticText* label : Controls<wxStaticText>(progress))
                captioned = captioned || label->GetLabel() == "Conectando Canal:";
            EXPECT_TRUE(captioned);
            SaveScreenshot(progress, "channel-connection-dialog");
        });
        Click(dialog, ID_PROGRAMAR);
    });
    EXPECT_EQ(Heard(*m_link, {"CONNECT", "DISCONNECT"}),
              (std::vector<std::string>{"DISCONNECT ALL", "CONNECT 5 0 0", "CONNECT 1 0 1", "CONNECT 1 1 2"}));
    EXPECT_EQ(Wiring(*m_link), (std::vector<int>{1, 2, 0}));
}

// The station refuses the second connection: the dialog stops there, says so, and sends no more.
TEST_F(ChannelConfig, ARefusedConnectionEndsTheProgrammingAndIsSaid)
{
    Station([](SimStation& s) {
        const char* names[] = {"NR_0", "NT_0", "NH_0"};
        for (int i = 0; i < 3; ++i)
            Model(s).descriptors[i].name = names[i];
        s.Faults().refusals["CONNECT 1 0 1"] = std::string("-1");
        return 0;
    });
    Connect();
    AnswerNextMessageDialog(wxID_OK);
    Configure([](DlgConfigCanales* dialog) {
        Click(dialog, ID_AUTO_CONECTAR);
        Click(dialog, ID_PROGRAMAR);
    });
    EXPECT_NE(LastMessage().Find("Error al programar los canales"), wxNOT_FOUND) << LastMessage();
    EXPECT_EQ(Heard(*m_link, {"CONNECT", "DISCONNECT"}),
              (std::vector<std::string>{"DISCONNECT ALL", "CONNECT 5 0 0", "CONNECT 1 0 1"}));
    EXPECT_EQ(Wiring(*m_link), (std::vector<int>{-1, -1, 0}));
}

// "Programar" never takes the station's wiring off from a model that does not hold the station's
// whole network and program: the window shows what was read, says why and sends nothing.
TEST_F(ChannelConfig, ProgramarRefusesAModelThatIsNotTheStations)
{
    struct Case
    {
        const char* name;
        std::function<void(SimStation&)> station;
        const char* retrievalSaid; // nullptr: the retrieval goes well
        std::function<void(DlgConfigCanales*)> before;
        const char* said;
    } cases[] = {
        {"damaged network", [](SimStation& s) { s.Faults().damageAt = 0; }, "No se ha podido recuperar", nullptr,
         "no est\u00E1 completa"},
        {"a node that sends fewer channels than it announces",
         [](SimStation& s) { Model(s).nodes[0].announced = 3; },
         "Nodo \"Nodo T/H\" (ID: 101): canales anunciados 3, recibidos 2",
         [](DlgConfigCanales* dialog) {
             for (const char* shown : {"Nodo T/H", "T1", "H1", "Nodo Rad", "R1"})
                 EXPECT_TRUE(FindItem(Tree(dialog), Tree(dialog)->GetRootItem(), shown).IsOk()) << shown;
         },
         "no est\u00E1 completa"},
        {"a node that sends more channels than it announces",
         [](SimStation& s) { Model(s).nodes[0].announced = 1; },
         "Nodo \"Nodo T/H\" (ID: 101): canales anunciados 1, recibidos 2", nullptr, "no est\u00E1 completa"},
        {"after a bus search", nullptr, nullptr,
         [](DlgConfigCanales* dialog) {
             Click(dialog, ID_BUSCAR_SENSORES);
             EXPECT_EQ(Controls<wxListCtrl>(dialog).at(0)->GetItemCount(), 0) << "the list shows the model";
         },
         "no est\u00E1 completa"},
        {"no logical channels", [](SimStation& s) { Model(s).descriptors.clear(); }, nullptr, nullptr,
         "no tiene canales l\u00F3gicos"},
    };
    Connect();
    const OrvaneModel sample = Station([](SimStation& s) { return Model(s); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.station) {
            Station([&](SimStation& s) {
                c.station(s);
                return 0;
            });
        }
        if (c.retrievalSaid)
            AnswerNextMessageDialog(wxID_OK);
        Configure([&](DlgConfigCanales* dialog) {
            if (c.retrievalSaid) {
                EXPECT_NE(LastMessage().Find(wxString(c.retrievalSaid)), wxNOT_FOUND) << LastMessage();
                EXPECT_EQ(LastMessageOwner(), dialog);
            }
            if (c.before)
                c.before(dialog);
            AnswerNextMessageDialog(wxID_OK);
            Click(dialog, ID_PROGRAMAR);
            EXPECT_NE(LastMessage().Find(wxString(c.said)), wxNOT_FOUND) << LastMessage();
            EXPECT_EQ(LastMessageOwner(), dialog);
            EXPECT_EQ(InnermostModal(), dialog) << "the window stays open";
        });
        EXPECT_TRUE(Heard(*m_link, {"CONNECT", "DISCONNECT"}).empty());
        Station([&](SimStation& s) {
            s.Faults() = StationFaults();
            Model(s).nodes = sample.nodes;
            Model(s).descriptors = sample.descriptors;
            return 0;
        });
    }
    // A good reading makes it whole again.
    Configure([](DlgConfigCanales* dialog) {
        Click(dialog, ID_ACTUALIZAR_ARBOL);
        Click(dialog, ID_PROGRAMAR);
    });
    EXPECT_EQ(Heard(*m_link, {"CONNECT", "DISCONNECT"}),
              (std::vector<std::string>{"DISCONNECT ALL", "CONNECT 1 0 0", "CONNECT 1 1 1"}));
}

// The station holds wiring the model cannot give back: T1 and H1 both on logical channel 0, R1 on
// 7 of a program of three. "Programar" says which channels will lose their connection and sends
// nothing unless the user says yes.
TEST_F(ChannelConfig, ProgramarAsksBeforeDroppingWiringItCannotReproduce)
{
    Station([](SimStation& s) {
        Channel(s, H1).logical = 0;
        Channel(s, R1).logical = 7;
        return 0;
    });
    Connect();
    Configure([this](DlgConfigCanales* dialog) {
        AnswerNextMessageDialog(wxID_NO);
        Click(dialog, ID_PROGRAMAR);
        const wxString asked = LastMessage();
        for (const wchar_t* named : {L"T1 (Nodo: 00101 Canal: 0), conectado al canal l\u00F3gico 0, que pasa a H1 "
                                      L"(Nodo: 00101 Canal: 1)",
                                      L"R1 (Nodo: 00105 Canal: 0), conectado al canal l\u00F3gico 7, que el "
                                      L"programa no tiene"})
            EXPECT_NE(asked.Find(named), wxNOT_FOUND) << asked;
        EXPECT_EQ(asked.Find("H1 (Nodo: 00101 Canal: 1), conectado"), wxNOT_FOUND) << "H1 keeps its link";
        EXPECT_EQ(LastMessageOwner(), dialog);
        EXPECT_TRUE(Heard(*m_link, {"CONNECT", "DISCONNECT"}).empty());

        AnswerNextMessageDialog(wxID_YES);
        Click(dialog, ID_PROGRAMAR);
    });
    EXPECT_EQ(Heard(*m_link, {"CONNECT", "DISCONNECT"}), (std::vector<std::string>{"DISCONNECT ALL", "CONNECT 1 1 0"}));
    EXPECT_EQ(Wiring(*m_link), (std::vector<int>{-1, 0, -1}));

    // Wiring the user sets anew is what goes, without a question.
    Station([](SimStation& s) {
        Channel(s, T1).logical = 0;
        Channel(s, R1).logical = 7;
        return 0;
    });
    Configure([](DlgConfigCanales* dialog) {
        Click(dialog, ID_DESCONECTAR_TODO);
        Click(dialog, ID_PROGRAMAR);
    });
    EXPECT_EQ(Heard(*m_link, {"CONNECT", "DISCONNECT"}),
              (std::vector<std::string>{"DISCONNECT ALL", "CONNECT 1 1 0", "DISCONNECT ALL"}));
}

// The table read is shown, edited and sent back; the station holds the points and the count.
TEST_F(ChannelConfig, CalibrationIsReadAndWrittenBack)
{
    Connect();
    Configure([](DlgConfigCanales* config) {
        Calibrate(config, [](DlgCalibracion* dialog) {
            ASSERT_TRUE(WaitFor([&] { return Filled(dialog); }));
            std::vector<wxTextCtrl*> fields = Fields(dialog);
            EXPECT_EQ(fields[0]->GetValue(), "0");
            EXPECT_EQ(fields[2]->GetValue(), "2");
            EXPECT_EQ(fields[CALIBRATION_ROWS + 2]->GetValue(), "30.5");
            EXPECT_EQ(fields[3]->GetValue(), "");
            SaveScreenshot(dialog, "calibration-dialog");
            Type(dialog, {"-40", "0", "20", "60"}, {"0", "40", "60", "100.25"});
            Click(dialog, ID_ACEPTAR);
        });
    });
    EXPECT_EQ(Heard(*m_link, {"GETCAL", "SETCAL"}), (std::vector<std::string>{"GETCAL 1 0", "SETCAL"}));
    ExpectTable(StationCalibration(*m_link, T1), Table({-40, 0, 20, 60}, {0, 40, 60, 100.25f}, 3));
}

// Values "%f" would round away: the fields show each exactly, an untouched table is not written
// at all, and an edit writes the field edited and leaves the others' bits as they were.
TEST_F(ChannelConfig, OnlyWhatTheUserChangedIsWritten)
{
    const CalibrationData held = Table({0.00012345f, 4e-7f, 1e-45f}, {-123.456f, 16777216.0f, 3.4028235e38f}, 2);
    Station([&](SimStation& s) {
        Channel(s, T1).calibration = held;
        return 0;
    });
    Connect();
    Configure([](DlgConfigCanales* config) {
        Calibrate(config, [](DlgCalibracion* dialog) {
            ASSERT_TRUE(WaitFor([&] { return Filled(dialog); }));
            std::vector<wxString> shown;
            for (wxTextCtrl* field : Fields(dialog))
                shown.push_back(field->GetValue());
            EXPECT_EQ(shown, (std::vector<wxString>{"0.00012345", "4e-07", "1e-45", "", "", "", "-123.456",
                                                    "16777216", "3.4028235e+38", "", "", ""}));
            Click(dialog, ID_ACEPTAR);
        });
        EXPECT_EQ(LastDialogResult(), DataloggerHandlerDialog::RESULT_OK);
        Calibrate(config, [](DlgCalibracion* dialog) {
            ASSERT_TRUE(WaitFor([&] { return Filled(dialog); }));
            Fields(dialog)[CALIBRATION_ROWS + 1]->SetValue("20");
            Click(dialog, ID_ACEPTAR);
        });
    });
    EXPECT_EQ(Heard(*m_link, {"GETCAL", "SETCAL"}), (std::vector<std::string>{"GETCAL 1 0", "GETCAL 1 0", "SETCAL"}));
    CalibrationData edited = held;
    edited.m_y[1] = 20;
    ExpectTable(StationCalibration(*m_link, T1), edited);
}

// A field that is no number, or a row with values after an empty one, is named and nothing is
// sent; the user can mend it.
TEST_F(ChannelConfig, ABadCalibrationTableIsNamedAndNothingIsSent)
{
    struct Case
    {
        std::vector<const char*> x, y;
        const char* named;
    } cases[] = {
        {{"0", "1,5", "2"}, {"10", "20", "30"}, "x[1]"},
        {{"0", "1.5 ", "2"}, {"10", "20", "30"}, "x[1]"},
        {{"0", "nan", "2"}, {"10", "20", "30"}, "x[1]"},
        {{"0", "1", "", "3"}, {"10", "20", "", "30"}, "x[3], y[3]"},
    };
    Connect();
    Configure([&](DlgConfigCanales* config) {
        Calibrate(config, [&](DlgCalibracion* dialog) {
            ASSERT_TRUE(WaitFor([&] { return Filled(dialog); }));
            for (const Case& c : cases) {
                Type(dialog, c.x, c.y);
                AnswerNextMessageDialog(wxID_OK);
                Click(dialog, ID_ACEPTAR);
                EXPECT_NE(LastMessage().Find(c.named), wxNOT_FOUND) << c.named << ": " << LastMessage();
                EXPECT_EQ(LastMessageOwner(), dialog);
                EXPECT_TRUE(dialog->FindWindow(ID_ACEPTAR)->IsEnabled());
            }
            EXPECT_TRUE(Heard(*m_link, {"SETCAL"}).empty());
            Type(dialog, {"0", "1.5", "2"}, {"10", "20", "30"});
            Click(dialog, ID_ACEPTAR);
        });
    });
    EXPECT_EQ(Heard(*m_link, {"SETCAL"}).size(), 1u);
    ExpectTable(StationCalibration(*m_link, T1), Table({0, 1.5f, 2}, {10, 20, 30}, 2));
}

// A table the station does not take is said in the calibration window, which stays open to send
// it again; said also when the window was left while the table went, and the window ends then.
TEST_F(ChannelConfig, ACalibrationTheStationDoesNotTakeIsSaidAndCanBeSentAgain)
{
    auto refuse = [this](bool refused) {
        Station([refused](SimStation& s) {
            if (refused)
                s.Faults().replies["SETCAL"] = std::string("0");
            else
                s.Faults().replies.clear();
            return 0;
        });
    };
    refuse(true);
    Connect();
    Configure([&](DlgConfigCanales* config) {
        Calibrate(config, [&](DlgCalibracion* dialog) {
            ASSERT_TRUE(WaitFor([&] { return Filled(dialog); }));
            Type(dialog, {"0", "1"}, {"5", "6"});
            AnswerNextMessageDialog(wxID_OK);
            Click(dialog, ID_ACEPTAR);
            EXPECT_FALSE(dialog->FindWindow(ID_ACEPTAR)->IsEnabled()) << "while the table goes";
            ASSERT_TRUE(WaitFor([&] { return dialog->FindWindow(ID_ACEPTAR)->IsEnabled(); }));
            EXPECT_NE(LastMessage().Find(L"no ha guardado la calibración"), wxNOT_FOUND) << LastMessage();
            EXPECT_EQ(LastMessageOwner(), dialog);
            EXPECT_TRUE(dialog->IsModal());
            refuse(false);
            Click(dialog, ID_ACEPTAR);
        });
        EXPECT_EQ(LastDialogResult(), DataloggerHandlerDialog::RESULT_OK);
    });
    EXPECT_EQ(Heard(*m_link, {"SETCAL"}).size(), 2u);
    ExpectTable(StationCalibration(*m_link, T1), Table({0, 1}, {5, 6}, 1));

    refuse(true);
    Configure([&](DlgConfigCanales* config) {
        AnswerSlowly();
        wxWindow* calibration = nullptr;
        Calibrate(config, [&](DlgCalibracion* dialog) {
            calibration = dialog;
            ASSERT_TRUE(WaitFor([&] { return Filled(dialog); }));
            Type(dialog, {"0", "2"}, {"5", "7"});
            AnswerNextMessageDialog(wxID_OK);
            Click(dialog, ID_ACEPTAR);
            dialog->Close();
            EXPECT_TRUE(dialog->IsModal());
        });
        EXPECT_NE(LastMessage().Find(L"no ha guardado la calibración"), wxNOT_FOUND) << LastMessage();
        EXPECT_EQ(LastMessageOwner(), calibration);
    });
    EXPECT_EQ(Heard(*m_link, {"SETCAL"}).size(), 3u);
}

// Fewer than two rows erase the station's calibration: only after the user says yes.
TEST_F(ChannelConfig, ErasingTheCalibrationIsAskedFirst)
{
    Connect();
    Configure([](DlgConfigCanales* config) {
        Calibrate(config, [](DlgCalibracion* dialog) {
            ASSERT_TRUE(WaitFor([&] { return Filled(dialog); }));
            Type(dialog, {"5"}, {"6"});
            AnswerNextMessageDialog(wxID_NO);
            Click(dialog, ID_ACEPTAR);
            EXPECT_NE(LastMessage().Find(L"borrará"), wxNOT_FOUND) << LastMessage();
            EXPECT_TRUE(dialog->IsModal());
            EXPECT_TRUE(dialog->FindWindow(ID_ACEPTAR)->IsEnabled());
            AnswerNextMessageDialog(wxID_YES);
            Click(dialog, ID_ACEPTAR);
        });
    });
    EXPECT_EQ(Heard(*m_link, {"SETCAL"}).size(), 1u);
    // Point 0 stays what the station held; a single typed point is not stored.
    ExpectTable(StationCalibration(*m_link, T1), Table({0}, {10}, 0));
}

// Closing a dialog while its request runs waits for the answer, sends nothing more and gives
// the station's answers back to the window below.
TEST_F(ChannelConfig, ClosingDuringARequestWaitsForItsAnswer)
{
    Connect();
    AnswerNextMessageDialog(wxID_OK);
    Configure([this](DlgConfigCanales* config) {
        AnswerSlowly();
        Calibrate(config, [](DlgCalibracion* dialog) {
            Type(dialog, {"1", "2"}, {"3", "4"});
            Click(dialog, ID_ACEPTAR); // the read is still on its way: ignored
            dialog->Close();
            EXPECT_TRUE(dialog->IsModal());
        });
        EXPECT_EQ(m_frame->m_manager->GetHandler(), config);

        WhenOpen<DlgConectarCanalesOrvane>([](DlgConectarCanalesOrvane* dialog) {
            dialog->Close();
            EXPECT_TRUE(dialog->IsModal());
        });
        Click(config, ID_PROGRAMAR);
        EXPECT_NE(LastMessage().Find("interrumpida"), wxNOT_FOUND) << LastMessage();
        EXPECT_EQ(m_frame->m_manager->GetHandler(), config);

        config->Close();
    });
    EXPECT_EQ(Heard(*m_link, {"GETCAL", "SETCAL", "CONNECT", "DISCONNECT"}),
              (std::vector<std::string>{"GETCAL 1 0", "DISCONNECT ALL"}));
    ExpectTable(StationCalibration(*m_link, T1), kStored);
}

// A manager without a connection refuses every request: the calibration opens empty, and a table
// that cannot be sent is said in its window, which stays open to send it again or to be left.
TEST(CalibrationWithoutConnection, AWriteThatCannotBeMadeIsSaidAndTheWindowCanBeLeft)
{
    wxFrame* parent = new wxFrame(nullptr, wxID_ANY, "parent");
    parent->Show();
    wxEvtHandler sink;
    FakeOrvane driver;
    OrvaneManager manager(&sink, &driver);
    {
        DlgCalibracion dialog(parent, &manager, 1, 0);
        OnceShown(dialog, [&](wxDialog&) {
            Type(&dialog, {"0", "1"}, {"5", "6"});
            for (int attempt = 0; attempt < 2; ++attempt) {
                AnswerNextMessageDialog(wxID_OK);
                Click(&dialog, ID_ACEPTAR);
                EXPECT_NE(LastMessage().Find(L"No se ha podido enviar la calibración"), wxNOT_FOUND) << LastMessage();
                EXPECT_EQ(LastMessageOwner(), &dialog);
                EXPECT_TRUE(dialog.FindWindow(ID_ACEPTAR)->IsEnabled());
            }
            Click(&dialog, ID_CANCELAR);
        });
        EXPECT_EQ(dialog.ShowModal(), DataloggerHandlerDialog::RESULT_CANCELLED);
    }
    EXPECT_EQ(manager.GetHandler(), &sink);
    EXPECT_TRUE(driver.Calls().empty());
    parent->Destroy();
}

// Ctrl+C from anywhere in the window, here the message log, opens the configuration of an Orvane
// station; other keys, no connection or a Selvio station open nothing. Where text is selected,
// Ctrl+C copies it instead.
TEST_F(ChannelConfig, CtrlCOpensTheConfigurationUnlessTextIsSelected)
{
    wxTextCtrl* log = m_frame->m_textMensajes;
    PressKey(log, 'C', wxMOD_CONTROL); // not connected
    Connect();
    PressKey(log, 'C');
    PressKey(log, 'V', wxMOD_CONTROL);
    EXPECT_TRUE(Heard(*m_link, {"RETNET"}).empty());
    bool opened = false;
    WhenConfiguring([&](DlgConfigCanales*) { opened = true; });
    PressKey(log, 'C', wxMOD_CONTROL);
    EXPECT_TRUE(opened);
    EXPECT_EQ(Heard(*m_link, {"RETNET"}).size(), 1u);

    log->SetSelection(0, 8);
    const wxString selected = log->GetStringSelection();
    ASSERT_FALSE(selected.empty());
    PressKey(log, 'C', wxMOD_CONTROL);
    EXPECT_EQ(Heard(*m_link, {"RETNET"}).size(), 1u) << "the configuration opened again";
    wxString copied;
    ASSERT_TRUE(wxTheClipboard->Open());
    wxTextDataObject text;
    if (wxTheClipboard->GetData(text))
        copied = text.GetText();
    wxTheClipboard->Close();
    EXPECT_EQ(copied, selected);
    EXPECT_TRUE(m_link->Disconnect(*m_frame));

    StationLink selvio(EQUIPO_SELVIO);
    ASSERT_TRUE(selvio.Connect(*m_frame)) << Messages();
    ASSERT_TRUE(StationLink::MenuCommand(*m_frame, ID_CONFIGURAR_CANALES));
    EXPECT_TRUE(Messages().EndsWith(L"La configuración de canales es solo para equipos NV500\n")) << Messages();
    EXPECT_TRUE(selvio.Disconnect(*m_frame));
}

} // namespace
