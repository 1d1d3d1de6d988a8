#include "modalwindows.h"

#include <algorithm>
#include <gtk/gtk.h>
#include <wx/dialog.h>
#include <wx/msgdlg.h>

namespace {

// GTK centres a box on its owner's client area and then asks the window manager to put the
// box's frame, title bar included, at that place: under a window manager the box came a title
// bar low. With static gravity the box's own area goes where GTK centred it.
gboolean OnRealize(GSignalInvocationHint*, guint, const GValue* params, gpointer)
{
    GObject* widget = static_cast<GObject*>(g_value_get_object(&params[0]));
    if (GTK_IS_MESSAGE_DIALOG(widget))
        gtk_window_set_gravity(GTK_WINDOW(widget), GDK_GRAVITY_STATIC);
    return TRUE;
}

} // namespace

int ShowMessageBox(wxWindow* owner, const wxString& text, const wxString& caption, long style)
{
    const guint realize = g_signal_lookup("realize", GTK_TYPE_WIDGET);
    const gulong hook = g_signal_add_emission_hook(realize, 0, OnRealize, nullptr, nullptr);
    const int answer = wxMessageBox(text, caption, style | wxCENTRE, owner);
    g_signal_remove_emission_hook(realize, hook);
    return answer;
}

ModalWindows& ModalWindows::Get()
{
    // Never unregistered: it must outlive every dialog.
    static ModalWindows* windows = [] {
        ModalWindows* w = new ModalWindows;
        w->Register();
        return w;
    }();
    return *windows;
}

int ModalWindows::Enter(wxDialog* dialog)
{
    m_open.push_back(dialog);
    // One that another hook answers without showing never exits.
    dialog->Bind(wxEVT_DESTROY, [this, dialog](wxWindowDestroyEvent& event) {
        if (event.GetEventObject() == dialog)
            m_open.erase(std::remove(m_open.begin(), m_open.end(), dialog), m_open.end());
        event.Skip();
    });
    return wxID_NONE;
}

void ModalWindows::Exit(wxDialog* dialog)
{
    const auto last = std::find(m_open.rbegin(), m_open.rend(), dialog);
    if (last != m_open.rend())
        m_open.erase(std::next(last).base());
}
