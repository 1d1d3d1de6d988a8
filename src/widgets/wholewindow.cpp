#include "widgets/wholewindow.h"

#include <algorithm>
#include <X11/Xatom.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <wx/display.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

namespace {

wxSize AtLeast(const wxSize& size, const wxSize& least)
{
    return wxSize(std::max(size.x, least.x), std::max(size.y, least.y));
}

wxSize AtMost(const wxSize& size, const wxSize& most)
{
    return wxSize(std::min(size.x, most.x), std::min(size.y, most.y));
}

// Where a window manager is to put its frame around a window, wxGTK realises the window with a
// stand-in allocation of 2 x 1 pixels and shows it once the frame's size is known; the shown
// window then hands that allocation to its children, and toolbar and notebook complain of a
// negative width. A window that already has its real allocation skips the stand-in.
void AllocateRealSize(wxTopLevelWindow* window)
{
    GtkWidget* widget = window->GetHandle();
    if (!widget || gtk_widget_get_realized(widget))
        return;
    int width = 0, height = 0;
    gtk_window_get_size(GTK_WINDOW(widget), &width, &height);
    GtkRequisition least;
    gtk_widget_get_preferred_size(widget, &least, nullptr);
    GtkAllocation allocation = {0, 0, std::max(width, least.width), std::max(height, least.height)};
    gtk_widget_size_allocate(widget, &allocation);
}

// The toolkit draws a box's title with margins of its own that wxWidgets does not reckon with:
// each box is given the width the toolkit needs for its whole title.
void FitBoxTitles(wxWindow* window)
{
    for (wxWindow* child : window->GetChildren()) {
        if (child->IsTopLevel())
            continue;
        wxStaticBox* box = dynamic_cast<wxStaticBox*>(child);
        if (box && box->GetContainingSizer()) {
            int least = 0, natural = 0;
            gtk_widget_get_preferred_width(box->GetHandle(), &least, &natural);
            box->GetContainingSizer()->SetMinSize(wxSize(natural, -1));
        }
        FitBoxTitles(child);
    }
}

// The client size the contents need becomes the window's minimum, and the client area grows to
// it; true when it grew.
bool GrowToNeed(wxTopLevelWindow* window)
{
    wxSizer* sizer = window->GetSizer();
    if (!sizer)
        return false;
    // Never more than the display holds: what does not fit on it cannot be seen whole anyway.
    const wxSize room = window->WindowToClientSize(wxDisplay(window).GetClientArea().GetSize());
    const wxSize need = AtMost(sizer->GetMinSize(), room);
    // Set again each time: the toolkit keeps it as a size of the whole window, reckoned with its
    // guess of the window manager's frame until that frame is known.
    window->SetMinClientSize(need);
    const wxSize client = window->GetClientSize();
    if (AtLeast(client, need) == client)
        return false;
    window->SetClientSize(AtLeast(client, need));
    return true;
}

// The sizes of the frame a window manager has put around window, as it tells them; false before
// it has, or without one.
bool FrameExtents(GdkWindow* window, long extents[4])
{
    if (!GDK_IS_X11_WINDOW(window))
        return false;
    Display* display = GDK_WINDOW_XDISPLAY(window);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const Atom property = XInternAtom(display, "_NET_FRAME_EXTENTS", False);
    const bool told = XGetWindowProperty(display, GDK_WINDOW_XID(window), property, 0, 4, False,
                                         XA_CARDINAL, &type, &format, &count, &after, &data) == Success &&
                      type == XA_CARDINAL && format == 32 && count == 4;
    if (told)
        std::copy_n(reinterpret_cast<long*>(data), 4, extents);
    if (data)
        XFree(data);
    return told;
}

void Place(wxTopLevelWindow* window)
{
    GrowToNeed(window);
    CentreOnOpener(window);
}

// Runs after wxGTK has taken in the size of the window manager's frame, which it reckons with
// from then on; the first time only, at the opening: the window manager tells it again when it
// maximises the window, and the user may have moved it by then.
gboolean OnFrameExtents(GtkWidget* widget, GdkEventProperty* event, gpointer window)
{
    if (event->atom == gdk_atom_intern_static_string("_NET_FRAME_EXTENTS")) {
        g_signal_handlers_disconnect_by_func(widget, reinterpret_cast<gpointer>(OnFrameExtents),
                                             window);
        Place(static_cast<wxTopLevelWindow*>(window));
    }
    return FALSE;
}

} // namespace

void CentreOnOpener(wxTopLevelWindow* window)
{
    wxWindow* parent = window->GetParent();
    if (!parent || window->IsMaximized())
        return;
    wxTopLevelWindow* opener = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(parent));
    if (!opener) {
        window->CentreOnParent();
        return;
    }
    const wxRect around = FrameRect(opener);
    MoveFrame(window, around.GetPosition() + (around.GetSize() - window->GetSize()) / 2);
}

wxRect FrameRect(wxTopLevelWindow* window)
{
    GdkWindow* made = gtk_widget_get_window(window->GetHandle());
    long frame[4]; // left, right, top, bottom
    if (!made || !FrameExtents(made, frame))
        return window->GetRect();
    int x = 0, y = 0;
    gdk_window_get_origin(made, &x, &y);
    return wxRect(wxPoint(x - frame[0], y - frame[2]), window->GetSize());
}

void MoveFrame(wxTopLevelWindow* window, const wxPoint& where)
{
    window->Move(where);
    // wxGTK asks for no move to where it believes the window already is.
    gtk_window_move(GTK_WINDOW(window->GetHandle()), where.x, where.y);
}

void FollowWindowManager(wxTopLevelWindow* window)
{
    g_signal_connect_after(window->GetHandle(), "property-notify-event", G_CALLBACK(OnFrameExtents),
                           window);
}

void ReadyToShow(wxTopLevelWindow* window)
{
    FitBoxTitles(window);
    Place(window);
    AllocateRealSize(window);
}

void GrowToContents(wxTopLevelWindow* window)
{
    if (GrowToNeed(window))
        CentreOnOpener(window);
    window->Layout();
}

void FitToContents(wxTopLevelWindow* window)
{
    const wxSize need = window->GetSizer()->GetMinSize();
    window->SetMinClientSize(need);
    window->SetClientSize(need);
    window->Layout();
}

void WholeDialog::OnKey(wxKeyEvent& event)
{
    // The toolkit's own Escape only clicks a button of the escape id, which most dialogs here
    // do not have, and would bypass a close handler that waits for a request's answer.
    if (event.GetKeyCode() == WXK_ESCAPE && event.GetModifiers() == wxMOD_NONE &&
        GetEscapeId() != wxID_NONE) {
        Close();
        return;
    }
    event.Skip();
}
