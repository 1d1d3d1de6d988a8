// The keys of the dialogs as a technician uses them: Escape does what the close box does, Return
// presses "&Aceptar", and a dialog's message boxes are its own. Through the menus of the real
// main window, against a simulated station where the dialog needs one.
#include "ids.h"
#include "stationdialogs.h"
#include "testdisplay.h"

#include <functional>
#include <memory>
#include <wx/combobox.h>
#include <wx/config.h>
#include <wx/listctrl.h>
#include <wx/treectrl.h>
// After the toolkit's headers: Xlib's macros would change them.
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

namespace {

// Runs act inside the next dialog titled title, once it is the innermost one, the toolkit has
// shown it and ready holds for it.
void WhenOpen(const wxString& title, const std::function<bool(wxDialog&)>& ready,
              const std::function<void(wxDialog&)>& act)
{
    const auto open = [title, ready]() -> wxDialog* {
        wxDialog* d = InnermostModal();
        return d && d->GetTitle() == title && ShownByToolkit(d) && ready(*d) ? d : nullptr;
    };
    WhenReady([open] { return open() != nullptr; }, [open, act] { act(*open()); },
              "the dialog never opened or never got ready");
}

// A right click on the item of the channel tree that reads text, as the user makes it.
void RightClick(wxDialog& dialog, const wxString& text)
{
    wxTreeCtrl* tree = Controls<wxTreeCtrl>(&dialog).at(0);
    std::function<wxTreeItemId(const wxTreeItemId&)> find = [&](const wxTreeItemId& from) {
        if (tree->GetItemText(from).StartsWith(text))
            return from;
        wxTreeItemIdValue cookie;
        for (wxTreeItemId c = tree->GetFirstChild(from, cookie); c.IsOk(); c = tree->GetNextChild(from, cookie)) {
            const wxTreeItemId found = find(c);
            if (found.IsOk())
                return found;
        }
        return wxTreeItemId();
    };
    const wxTreeItemId item = find(tree->GetRootItem());
    ASSERT_TRUE(item.IsOk()) << text;
    wxTreeEvent click(wxEVT_TREE_ITEM_RIGHT_CLICK, tree, item);
    tree->GetEventHandler()->ProcessEvent(click);
}

// Gives the keyboard focus to window, as a click there does: asks the window manager, if any,
// and the display itself once the window is on the screen (before that the display refuses).
void FocusX(GtkWidget* window)
{
    gtk_window_present(GTK_WINDOW(window));
    GdkWindow* shown = gtk_widget_get_window(window);
    GdkDisplay* display = gdk_window_get_display(shown);
    gdk_x11_display_error_trap_push(display);
    XSetInputFocus(GDK_WINDOW_XDISPLAY(shown), GDK_WINDOW_XID(shown), RevertToParent, CurrentTime);
    gdk_x11_display_error_trap_pop_ignored(display);
}

// A window of another program, which the user turns to from field in dialog, where the focus
// was: none of the program's windows keeps the focus.
class OtherProgram
{
public:
    OtherProgram() : m_window(gtk_window_new(GTK_WINDOW_TOPLEVEL)) { gtk_widget_show(m_window); }
    ~OtherProgram() { gtk_widget_destroy(m_window); }

    // True once the toolkit knows.
    bool TakeFocusFrom(wxDialog& dialog, wxWindow* field)
    {
        GtkWindow* window = GTK_WINDOW(dialog.GetHandle());
        field->SetFocus();
        if (!WaitFor([&] {
                FocusX(dialog.GetHandle());
                return gtk_window_has_toplevel_focus(window) && wxWindow::FindFocus() == field;
            }))
            return false;
        return WaitFor([&] {
            FocusX(m_window);
            return !gtk_window_has_toplevel_focus(window) && !wxWindow::FindFocus();
        });
    }

private:
    GtkWidget* m_window;
};

wxTextCtrl* Field(wxDialog& d, size_t n)
{
    return NthControl<wxTextCtrl>(&d, n);
}

class DialogKeys : public StationDialogTest
{
protected:
    size_t BytesHeard() { return m_link->Heard().bytes.size(); }
    std::string BytesSince(size_t from) { return m_link->Heard().bytes.substr(from); }

    // Every answer of the station from now on takes this long.
    void AnswerAfter(int ms)
    {
        WithFaults([ms](StationFaults& f) {
            f.latency = SimMs(ms);
            return 0;
        });
    }
};

// How to reach a dialog that has a close box, and what to type in it.
struct EscapeCase
{
    const char* name;
    const wchar_t* title;
    int family;
    int command;
    // The dialog it is opened from, through open; none: the command opens it.
    const wchar_t* from;
    std::function<void(wxDialog&)> open;
    // Its first reading is in.
    std::function<bool(wxDialog&)> ready;
    // Fills in fields, as though to send them; may be empty.
    std::function<void(wxDialog&)> type;
    // What its close box ends it with.
    int closeCode;
};

bool InputsShown(wxDialog& d)
{
    return NthControl<wxListCtrl>(&d, 0)->GetItemCount() > 0;
}

bool CursorRead(wxDialog& d)
{
    return !Field(d, 1)->GetValue().empty() && Button(d, ID_ACEPTAR)->IsEnabled();
}

// The channel configuration is modal once it has read the network.
bool Open(wxDialog&)
{
    return true;
}

bool CalibrationRead(wxDialog& d)
{
    return !Field(d, 0)->GetValue().empty() && Button(d, ID_ACEPTAR)->IsEnabled();
}

const wchar_t kConfig[] = L"Configuraci\u00F3n de canales";

const EscapeCase kEscapeCases[] = {
    {"Inputs", L"Estados de las entradas", EQUIPO_SELVIO, ID_VER_SENSORES, nullptr, nullptr, InputsShown,
     nullptr, 0},
    {"Cursor", L"Cursor de Datos Nuevos", EQUIPO_ORVANE, ID_CAMBIAR_CURSOR, nullptr, nullptr, CursorRead,
     [](wxDialog& d) { Field(d, 1)->ChangeValue("100"); }, 2},
    {"ChannelConfiguration", kConfig, EQUIPO_ORVANE, ID_CONFIGURAR_CANALES, nullptr, nullptr, Open, nullptr, 2},
    {"Calibration", L"Calibracion de canal", EQUIPO_ORVANE, ID_CONFIGURAR_CANALES, kConfig,
     [](wxDialog& d) { RightClick(d, "T1"); }, CalibrationRead,
     [](wxDialog& d) { Field(d, 1)->ChangeValue("7.5"); }, 2},
};

void PrintTo(const EscapeCase& c, std::ostream* os)
{
    *os << c.name;
}

class EscapeKey : public DialogKeys, public ::testing::WithParamInterface<EscapeCase>
{
};

// Escape closes the dialog as its close box does: nothing that was typed is sent, and the
// station hears nothing after the key.
TEST_P(EscapeKey, DoesWhatTheCloseBoxDoes)
{
    const EscapeCase& c = GetParam();
    ASSERT_TRUE(Connect(c.family));
    if (c.family == EQUIPO_ORVANE)
        m_link->Server().With([](SimStation& s) {
            // A calibration of two points for T1, which its dialog shows once read.
            CalibrationData& t1 = static_cast<OrvaneStation&>(s.Protocol()).Model().nodes[0].channels[0].calibration;
            t1.m_x[0] = 0;
            t1.m_y[0] = 10;
            t1.m_x[1] = 1;
            t1.m_y[1] = 20;
            t1.m_numPoints = 2;
            return 0;
        });
    bool escaped = false;
    int code = -1;
    const auto escape = [&](wxDialog& d) {
        if (c.type)
            c.type(d);
        if (c.command == ID_VER_SENSORES) {
            // The inputs are read without pause: Escape comes while the station takes its time
            // over a reading that was asked for after the slowing.
            AnswerAfter(1000);
            const size_t readings = Heard("INPUTVAL").size();
            ASSERT_TRUE(WaitFor([&] { return Heard("INPUTVAL").size() >= readings + 2; }, 20000));
        }
        const size_t atEscape = BytesHeard();
        PressKeyIn(d, WXK_ESCAPE);
        escaped = WaitFor([&] { return !d.IsModal(); });
        if (!escaped) {
            d.Close();
            WaitFor([&] { return !d.IsModal(); });
        }
        code = d.GetReturnCode();
        EXPECT_EQ(BytesSince(atEscape), "");
    };
    if (c.from) {
        WhenOpen(c.from, Open, [&](wxDialog& from) {
            WhenOpen(c.title, c.ready, escape);
            c.open(from);
            Click(Button(from, ID_SALIR));
        });
    } else {
        WhenOpen(c.title, c.ready, escape);
    }
    Command(c.command);
    EXPECT_TRUE(escaped) << "Escape left the dialog open";
    EXPECT_EQ(code, c.closeCode);
    EXPECT_EQ(m_frame->m_manager->GetHandler(), m_frame);
}

INSTANTIATE_TEST_SUITE_P(Dialogs, EscapeKey, ::testing::ValuesIn(kEscapeCases),
                         [](const ::testing::TestParamInfo<EscapeCase>& info) { return info.param.name; });

// Return in a field presses "&Aceptar": the dialog ends as "&Aceptar" ends it, and what was
// typed is stored or sent.
struct ReturnCase
{
    const char* name;
    int command;
    // Types into the dialog; returns the field Return is pressed in.
    std::function<wxWindow*(wxDialog&)> type;
    // Where the typed value goes: a settings key under the dialog's family group, or under the
    // root when it starts with "/".
    const char* key;
    const char* typed;
    int acceptCode;
};

TEST_F(DialogKeys, ReturnPressesAceptar)
{
    const ReturnCase cases[] = {
        {"TCP/IP", ID_CONFIG_TCPIP,
         [](wxDialog& d) {
             Field(d, 0)->ChangeValue("192.168.7.9");
             Field(d, 1)->ChangeValue("5001");
             return Field(d, 1);
         },
         "socketport_settings/port", "5001", wxID_OK},
        {"serial", ID_CONFIG_PUERTO,
         [](wxDialog& d) -> wxWindow* {
             wxComboBox* port = Controls<wxComboBox>(&d).at(0);
             port->ChangeValue("/dev/ttyUSB7");
             return port;
         },
         "comport_settings/port", "/dev/ttyUSB7", wxID_OK},
        {"modem", ID_CONFIG_MODEM,
         [](wxDialog& d) {
             Field(d, 2)->ChangeValue("ATDT");
             return Field(d, 2);
         },
         "cmodem_settings/dial", "ATDT", wxID_OK},
        {"options", ID_CONFIG_APLICACION,
         [](wxDialog& d) {
             // The telephone: the last box and the last field.
             wxCheckBox* box = Controls<wxCheckBox>(&d).back();
             box->SetValue(true);
             wxCommandEvent tick(wxEVT_CHECKBOX, box->GetId());
             tick.SetEventObject(box);
             tick.SetInt(1);
             box->GetEventHandler()->ProcessEvent(tick);
             wxTextCtrl* phone = Controls<wxTextCtrl>(&d).back();
             phone->ChangeValue("612345678");
             return phone;
         },
         "/console_settings/tlf", "612345678", wxID_OK},
    };
    for (const ReturnCase& c : cases) {
        SCOPED_TRACE(c.name);
        bool accepted = false;
        wxString group;
        WhileNextDialogRuns([&](wxDialog& d) {
            group = d.GetTitle().AfterFirst(' ');
            PressKey(c.type(d), WXK_RETURN);
            accepted = WaitFor([&] { return !d.IsModal(); });
            if (!accepted)
                d.Close();
        });
        Command(c.command);
        EXPECT_TRUE(accepted) << "Return left the dialog open";
        EXPECT_EQ(LastDialogResult(), c.acceptCode);
        const wxString key = c.key[0] == '/' ? wxString(c.key) : "/" + group + "/" + c.key;
        EXPECT_EQ(wxConfigBase::Get()->Read(key, wxString()), c.typed) << key;
    }
}

// In the cursor, Return sends the typed cursor as "&Aceptar" does.
TEST_F(DialogKeys, ReturnInTheCursorMovesIt)
{
    ASSERT_TRUE(Connect(EQUIPO_SELVIO));
    bool accepted = false;
    WhenOpen("Cursor de Datos Nuevos", CursorRead, [&](wxDialog& d) {
        Field(d, 1)->ChangeValue("100");
        PressKey(Field(d, 1), WXK_RETURN);
        accepted = WaitFor([&] { return !d.IsModal(); });
        if (!accepted)
            d.Close();
    });
    Command(ID_CAMBIAR_CURSOR);
    EXPECT_TRUE(accepted) << "Return left the dialog open";
    EXPECT_EQ(LastDialogResult(), 0);
    EXPECT_EQ(Heard("USER "), std::vector<std::string>{"USER 100"});
    EXPECT_TRUE(Logged("Cursor modificado"));
}

// A box a dialog shows is its own: owned by it, so that it stays over it and opens centred on
// it, also when the dialog is not the active window at that moment.
TEST_F(DialogKeys, TheCursorsErrorBoxIsOwnedByTheCursor)
{
    ASSERT_TRUE(Connect(EQUIPO_SELVIO));
    WhenOpen("Cursor de Datos Nuevos", CursorRead, [](wxDialog& d) {
        Field(d, 1)->ChangeValue("15x");
        for (bool active : {true, false}) {
            SCOPED_TRACE(active ? "the cursor active" : "another program active");
            std::unique_ptr<OtherProgram> other(active ? nullptr : new OtherProgram);
            if (other && !other->TakeFocusFrom(d, Field(d, 1))) {
                ADD_FAILURE() << "the focus never left the cursor";
                break;
            }
            AnswerNextMessageDialog(wxID_OK);
            Click(Button(d, ID_ACEPTAR));
            EXPECT_EQ(LastMessage(), "Cursor no valido");
            EXPECT_EQ(LastMessageOwner(), &d);
        }
        Click(Button(d, ID_CANCELAR));
    });
    Command(ID_CAMBIAR_CURSOR);
    EXPECT_EQ(LastDialogResult(), 2);
    EXPECT_TRUE(Heard("USER ").empty());
}

// The box opens on top of the cursor and centred on it, under a window manager too.
TEST_F(DialogKeys, TheCursorsErrorBoxIsCentredOnItUnderAWindowManager)
{
    WindowManager manager;
    ASSERT_TRUE(manager.Running());
    ASSERT_TRUE(Connect(EQUIPO_SELVIO));
    WhenOpen("Cursor de Datos Nuevos", CursorRead, [](wxDialog& d) {
        Field(d, 1)->ChangeValue("15x");
        ExpectBoxCentredOn(d, [&] { Click(Button(d, ID_ACEPTAR)); });
        EXPECT_EQ(LastMessage(), "Cursor no valido");
        Click(Button(d, ID_CANCELAR));
    });
    Command(ID_CAMBIAR_CURSOR);
    EXPECT_EQ(LastDialogResult(), 2);
}

} // namespace
