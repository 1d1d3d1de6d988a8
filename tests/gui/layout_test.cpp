// Every window of the program as a technician opens it: whole, centred on the window that opened
// it, and never to be made smaller than its contents. Run with and without a window manager
// (TARVELA_TEST_WM=openbox), which puts its frame around each window and may move it.
#include "ids.h"
#include "stationdialogs.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <gtk/gtk.h>
#include <wx/checkbox.h>
#include <wx/filename.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/statusbr.h>
#include <wx/stattext.h>
#include <wx/toolbar.h>
#include <wx/treectrl.h>
#include <wx/weakref.h>

namespace {

// How far a centre may lie off: halving an odd size, and a window manager's frame that is a
// pixel or two off the toolkit's guess until the window manager tells its size.
const int kCentreSlack = 3;

wxRect ClientOnScreen(wxWindow* window)
{
    return wxRect(window->ClientToScreen(wxPoint(0, 0)), window->GetClientSize());
}

// Texts that must show whole: they get at least the size they ask for.
bool ShowsText(wxWindow* control)
{
    if (wxButton* button = dynamic_cast<wxButton*>(control))
        return !button->GetLabel().empty(); // a picture button has the size of its picture
    return dynamic_cast<wxStaticText*>(control) || dynamic_cast<wxCheckBox*>(control) ||
           dynamic_cast<wxStaticBox*>(control);
}

// The size a control needs to show its text whole. The toolkit draws a box's title with margins
// of its own, which it alone knows.
wxSize TextSize(wxWindow* control)
{
    wxSize size = control->GetBestSize();
    if (dynamic_cast<wxStaticBox*>(control)) {
        int least = 0, natural = 0;
        gtk_widget_get_preferred_width(control->GetHandle(), &least, &natural);
        size.x = std::max(size.x, natural);
    }
    return size;
}

// The parts of a control are the control's business (a date picker's button, a list's header).
bool HasOwnParts(wxWindow* window)
{
    return dynamic_cast<wxControl*>(window) && !dynamic_cast<wxStaticBox*>(window);
}

void ExpectChildrenWhole(wxWindow* parent, const wxString& where)
{
    const wxRect room = ClientOnScreen(parent);
    for (wxWindow* child : parent->GetChildren()) {
        if (child->IsTopLevel() || !child->IsShownOnScreen())
            continue;
        if (dynamic_cast<wxToolBar*>(child) || dynamic_cast<wxStatusBar*>(child))
            continue; // a frame's bars lie around its client area
        const wxString name = where + " > " + child->GetClassInfo()->GetClassName() + " \"" +
                              child->GetLabel() + "\"";
        const wxRect shown = child->GetScreenRect();
        EXPECT_TRUE(room.Contains(shown))
            << name << " at " << shown.x << "," << shown.y << " " << shown.width << "x"
            << shown.height << " outside " << room.x << "," << room.y << " " << room.width << "x"
            << room.height;
        if (ShowsText(child)) {
            const wxSize best = TextSize(child);
            EXPECT_GE(shown.width, best.x) << name << " is cut";
            EXPECT_GE(shown.height, best.y) << name << " is cut";
        }
        if (!HasOwnParts(child))
            ExpectChildrenWhole(child, name);
    }
}

// Every column at least as wide as its heading and every text under it.
void ExpectColumnsFit(wxListCtrl* list)
{
    for (int c = 0; c < list->GetColumnCount(); ++c) {
        wxListItem heading;
        heading.SetMask(wxLIST_MASK_TEXT);
        list->GetColumn(c, heading);
        std::vector<wxString> texts{heading.GetText()};
        for (long row = 0; row < list->GetItemCount(); ++row)
            texts.push_back(list->GetItemText(row, c));
        for (const wxString& text : texts)
            EXPECT_GE(list->GetColumnWidth(c), list->GetTextExtent(text).x)
                << "column \"" << heading.GetText() << "\" cuts \"" << text << "\"";
    }
}

// Whole: the client area at least what the contents need and at least the size given to it,
// every control inside it, every text whole.
void ExpectWhole(wxTopLevelWindow* window, const wxSize& given)
{
    const wxSize need = window->GetSizer()->GetMinSize();
    const wxSize client = window->GetClientSize();
    const wxString name = window->GetTitle();
    EXPECT_GE(client.x, std::max(need.x, given.x)) << name;
    EXPECT_GE(client.y, std::max(need.y, given.y)) << name;
    ExpectChildrenWhole(window, name);
    for (wxListCtrl* list : Controls<wxListCtrl>(window))
        ExpectColumnsFit(list);
}

// How far the centre of window lies from that of the window it belongs to.
wxPoint OffCentre(wxTopLevelWindow* window)
{
    const wxRect rect = ScreenFrame(window);
    const wxRect parent = ScreenFrame(wxGetTopLevelParent(window->GetParent()));
    return (rect.GetPosition() + rect.GetSize() / 2) - (parent.GetPosition() + parent.GetSize() / 2);
}

bool Centred(const wxPoint& off)
{
    return std::abs(off.x) <= kCentreSlack && std::abs(off.y) <= kCentreSlack;
}

// A window manager places the window some time after it is shown, on a loaded machine late.
void WaitPlaced(wxTopLevelWindow* window)
{
    WaitFor([window] { return ShownByToolkit(window); });
    if (window->GetParent() && !window->IsMaximized())
        WaitFor([window] { return Centred(OffCentre(window)); });
    SettledClientOrigin(window);
}

void ExpectCentredOnParent(wxTopLevelWindow* window)
{
    if (window->IsMaximized())
        return;
    const wxPoint off = OffCentre(window);
    EXPECT_LE(std::abs(off.x), kCentreSlack) << window->GetTitle() << " lies off the centre";
    EXPECT_LE(std::abs(off.y), kCentreSlack) << window->GetTitle() << " lies off the centre";
}

// The window as it opened, then shrunk as far as it goes.
void ExpectOpensWhole(wxTopLevelWindow* window, const wxSize& given)
{
    const wxWeakRef<wxTopLevelWindow> open(window);
    WaitPlaced(window);
    ASSERT_TRUE(open) << "the window ended before it could be looked at";
    SCOPED_TRACE(window->GetTitle());
    ExpectWhole(window, given);
    if (window->GetParent())
        ExpectCentredOnParent(window);
    wxString name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    name.Replace("/", "-");
    SaveScreenshot(window, name + (getenv("TARVELA_TEST_WM") ? "-wm" : ""));
    Shrink(window);
    ASSERT_TRUE(open) << "the window ended before it could be looked at";
    ExpectWhole(window, wxSize());
}

class Layout : public StationDialogTest
{
public:
    using StationDialogTest::Command;
    using StationDialogTest::Connect;
    using StationDialogTest::m_folder;
    using StationDialogTest::m_frame;
    using StationDialogTest::m_link;
    using StationDialogTest::WithModel;

    // The next of the program's dialogs, checked once it runs; then leave (with its button) when
    // it does not end by itself.
    void CheckNextDialog(const wxString& title, const wxSize& given = wxSize(), int leave = 0)
    {
        WhileNextDialogRuns([=](wxDialog& dialog) {
            EXPECT_EQ(dialog.GetTitle(), title);
            ExpectOpensWhole(&dialog, given);
            if (leave)
                Click(dialog.FindWindow(leave));
        });
    }

    // Every answer of the station comes this late, so a dialog that ends by itself on an
    // answer is still open when it is looked at.
    void Slow(int ms = 1000)
    {
        WithFaults([ms](StationFaults& f) { f.latency = SimMs(ms); });
    }

    // The channel configuration, which first reads the network in a dialog of its own.
    void OpenChannelConfiguration(const std::function<void(wxDialog&)>& inside)
    {
        WhileNextDialogRuns([](wxDialog&) {}); // the network retrieval ends by itself
        WhileNextDialogRuns([inside](wxDialog& config) {
            WaitPlaced(&config); // as a technician looks before he clicks
            inside(config);
            Click(config.FindWindow(ID_SALIR));
        });
        Command(ID_CONFIGURAR_CANALES);
    }
};

struct Opening
{
    const char* name;
    std::function<void(Layout&)> open;
};

void PrintTo(const Opening& opening, std::ostream* out)
{
    *out << opening.name;
}

std::string Name(const ::testing::TestParamInfo<Opening>& info)
{
    return info.param.name;
}

class EveryWindow : public Layout, public ::testing::WithParamInterface<Opening>
{
};

// The ways in, as the technician takes them.
struct Steps
{
    // Twice: the later opening knows the window manager's frame from the first.
    static void Settings(Layout& t, int command, const wxString& title, int leave)
    {
        for (int opening = 0; opening < 2; ++opening) {
            t.CheckNextDialog(title, wxSize(), leave);
            t.Command(command);
        }
    }

    static void Connected(Layout& t, int family, int command, const wxString& title,
                          const wxSize& given, int leave)
    {
        ASSERT_TRUE(t.Connect(family));
        t.Slow();
        t.CheckNextDialog(title, given, leave);
        t.Command(command);
    }
};

const Opening kOpenings[] = {
    {"MainWindow",
     [](Layout& t) {
         ExpectOpensWhole(t.m_frame, wxSize());
         // Each page shown in turn.
         wxNotebook* pages = Controls<wxNotebook>(t.m_frame).at(0);
         for (size_t page = 0; page < pages->GetPageCount(); ++page) {
             pages->SetSelection(page);
             RunEvents(100);
             ExpectWhole(t.m_frame, wxSize());
         }
     }},
    {"PortSettings",
     [](Layout& t) { Steps::Settings(t, ID_CONFIG_PUERTO, L"Configuraci\u00F3n NV500", wxID_OK); }},
    {"ModemSettings",
     [](Layout& t) { Steps::Settings(t, ID_CONFIG_MODEM, L"Configuraci\u00F3n NV500", wxID_OK); }},
    {"TcpIpSettings",
     [](Layout& t) { Steps::Settings(t, ID_CONFIG_TCPIP, L"Configuraci\u00F3n NV500", wxID_OK); }},
    {"Options",
     [](Layout& t) { Steps::Settings(t, ID_CONFIG_APLICACION, "Configuracion", wxID_CANCEL); }},
    {"About", [](Layout& t) { Steps::Settings(t, ID_ACERCA_DE, "Acerca de...", wxID_OK); }},
    {"Connecting",
     [](Layout& t) {
         t.m_link = std::make_unique<StationLink>(EQUIPO_SELVIO);
         t.Slow();
         t.CheckNextDialog("Conectando...");
         ASSERT_TRUE(t.m_link->Connect(*t.m_frame));
     }},
    {"EraseQuestion",
     [](Layout& t) {
         ASSERT_TRUE(t.Connect(EQUIPO_SELVIO));
         t.CheckNextDialog("Borrar Datos", wxSize(), wxID_NO);
         t.Command(ID_BORRAR_DATOS);
     }},
    {"Inputs",
     [](Layout& t) {
         ASSERT_TRUE(t.Connect(EQUIPO_SELVIO));
         t.WithModel([](auto& m, SimStation&) {
             m.inputs = {{"Temperatura del aire a dos metros", "grados centigrados", 12.5f},
                         {"Radiacion solar global", "W/m2", std::nullopt}};
         });
         WhileNextDialogRuns([](wxDialog& dialog) {
             wxListCtrl* list = Controls<wxListCtrl>(&dialog).at(0);
             // The rows come with the station's first answers, late on a loaded machine.
             ASSERT_TRUE(WaitFor([&] { return list->GetItemCount() > 0 && !list->GetItemText(0, 1).empty(); }));
             ExpectOpensWhole(&dialog, wxSize(400, 500));
             Click(dialog.FindWindow(ID_SALIR));
         });
         t.Command(ID_VER_SENSORES);
     }},
    {"RetrieveData",
     [](Layout& t) {
         Steps::Connected(t, EQUIPO_SELVIO, ID_RECUPERAR_NUEVO, "Recuperando datos...",
                          wxSize(600, 400), ID_CANCELAR);
     }},
    {"MemoryDump",
     [](Layout& t) {
         Steps::Connected(t, EQUIPO_ORVANE, ID_VOLCAR_MEMORIA, "Recuperando datos...",
                          wxSize(600, 400), ID_CANCELAR);
     }},
    {"SendProgram",
     [](Layout& t) {
         std::ofstream("program.bin", std::ios::binary) << std::string(512, 'p');
         AnswerNextFileDialog(wxID_OK, wxFileName(t.m_folder, "program.bin").GetFullPath());
         Steps::Connected(t, EQUIPO_SELVIO, ID_ENVIAR_PROGRAMA, "Enviando Programa...", wxSize(),
                          0);
     }},
    {"RetrieveProgram",
     [](Layout& t) {
         ASSERT_TRUE(t.Connect(EQUIPO_SELVIO));
         t.WithModel([](auto& m, SimStation&) { m.program = std::string(512, 'p'); });
         t.Slow();
         AnswerNextFileDialog(wxID_CANCEL); // where to save it
         t.CheckNextDialog("Recuperando Programa...");
         t.Command(ID_RECUPERAR_PROGRAMA);
     }},
    {"Clock",
     [](Layout& t) {
         Steps::Connected(t, EQUIPO_SELVIO, ID_FECHA_HORA, "Fecha y Hora", wxSize(), ID_CANCELAR);
     }},
    {"Cursor",
     [](Layout& t) {
         Steps::Connected(t, EQUIPO_ORVANE, ID_CAMBIAR_CURSOR, "Cursor de Datos Nuevos", wxSize(),
                          ID_CANCELAR);
     }},
    {"NetworkRetrieval",
     [](Layout& t) {
         ASSERT_TRUE(t.Connect(EQUIPO_ORVANE));
         t.Slow();
         t.CheckNextDialog(L"Recuperando información de Red");
         WhileNextDialogRuns([](wxDialog& config) { Click(config.FindWindow(ID_SALIR)); });
         t.Command(ID_CONFIGURAR_CANALES);
     }},
    {"ChannelConfiguration",
     [](Layout& t) {
         ASSERT_TRUE(t.Connect(EQUIPO_ORVANE));
         t.OpenChannelConfiguration([](wxDialog& config) { ExpectOpensWhole(&config, wxSize()); });
     }},
    {"Calibration",
     [](Layout& t) {
         ASSERT_TRUE(t.Connect(EQUIPO_ORVANE));
         t.OpenChannelConfiguration([&t](wxDialog& config) {
             t.CheckNextDialog("Calibracion de canal", wxSize(350, 310), ID_CANCELAR);
             wxTreeCtrl* tree = Controls<wxTreeCtrl>(&config).at(0);
             wxTreeItemIdValue cookie;
             const wxTreeItemId node = tree->GetFirstChild(tree->GetRootItem(), cookie);
             const wxTreeItemId channel = tree->GetFirstChild(node, cookie);
             ASSERT_TRUE(channel.IsOk());
             wxTreeEvent click(wxEVT_TREE_ITEM_RIGHT_CLICK, tree, channel);
             tree->GetEventHandler()->ProcessEvent(click);
         });
     }},
    {"ChannelConnection",
     [](Layout& t) {
         ASSERT_TRUE(t.Connect(EQUIPO_ORVANE));
         t.OpenChannelConfiguration([&t](wxDialog& config) {
             t.Slow(500);
             t.CheckNextDialog("Conectando Canales...");
             Click(config.FindWindow(ID_PROGRAMAR));
         });
     }},
};

TEST_P(EveryWindow, OpensWholeAndCentredOnItsParent)
{
    GetParam().open(*this);
}

INSTANTIATE_TEST_SUITE_P(Layout, EveryWindow, ::testing::ValuesIn(kOpenings), Name);

} // namespace
