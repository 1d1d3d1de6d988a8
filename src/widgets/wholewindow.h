#ifndef TARVELA_WHOLEWINDOW_H
#define TARVELA_WHOLEWINDOW_H

#include <utility>
#include <wx/dialog.h>
#include <wx/frame.h>

// Readies a top-level window for being shown: its client area at least what its contents need
// (its sizer's minimum), and never to be made smaller; a window with a parent centred on it,
// unless maximised. Done again once the window manager has told the size of its frame.
void ReadyToShow(wxTopLevelWindow* window);
void FollowWindowManager(wxTopLevelWindow* window);
// Centres a window on the window that opened it, unless maximised.
void CentreOnOpener(wxTopLevelWindow* window);

// A top-level window's rectangle with its window manager's frame, at the place the display has
// it; GetRect before the window is made. wxGTK reckons a window's corner from the frame it last
// saw around any window of the same kind, which may be another's: the window manager's word on
// this window's own frame stands.
wxRect FrameRect(wxTopLevelWindow* window);
// Moves a top-level window's frame to where, wherever wxGTK believes it lies.
void MoveFrame(wxTopLevelWindow* window, const wxPoint& where);

// After texts of a shown window changed: it grows to what they need, and is centred again if
// it did; what they need becomes its minimum.
void GrowToContents(wxTopLevelWindow* window);

// After parts of a shown window were shown or hidden: it takes the size its contents need, and
// that becomes its minimum.
void FitToContents(wxTopLevelWindow* window);

// A top-level window that opens whole and in place, with a window manager as without one. Every
// size it is given is a client size, which the window manager's frame comes around: a size of
// the whole window would lose the width and height of that frame from the client area once the
// window manager tells them.
template <class Window>
class WholeWindow : public Window
{
public:
    template <class... Rest>
    WholeWindow(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                const wxSize& size, long style, Rest&&... rest)
        : Window(parent, id, title, pos, wxDefaultSize, style, std::forward<Rest>(rest)...)
    {
        if (size.IsFullySpecified())
            this->SetClientSize(size);
        FollowWindowManager(this);
    }

    ~WholeWindow() override { FollowOpener(false); }

    bool Show(bool show = true) override
    {
        if (show && !this->IsShown())
            ReadyToShow(this);
        FollowOpener(show);
        return Window::Show(show);
    }

private:
    // While shown, the window stays centred on the window that opened it when that one changes
    // its size: a window manager maximising it as it opens this one, say.
    void FollowOpener(bool follow)
    {
        wxWindow* opener = this->GetParent();
        if (!opener || follow == m_following)
            return;
        m_following = follow;
        if (follow)
            opener->Bind(wxEVT_SIZE, &WholeWindow::OnOpenerSize, this);
        else
            opener->Unbind(wxEVT_SIZE, &WholeWindow::OnOpenerSize, this);
    }

    void OnOpenerSize(wxSizeEvent& event)
    {
        event.Skip();
        CentreOnOpener(this);
    }

    bool m_following = false;
};

// A dialog that opens whole and in place, where Escape does what its close box does. One whose
// close box Escape must not reach (a transfer, which only its button or close box stops; a
// dialog without a close box) sets its escape id to wxID_NONE.
class WholeDialog : public WholeWindow<wxDialog>
{
public:
    template <class... Args>
    explicit WholeDialog(Args&&... args) : WholeWindow<wxDialog>(std::forward<Args>(args)...)
    {
        this->Bind(wxEVT_CHAR_HOOK, &WholeDialog::OnKey, this);
    }

private:
    void OnKey(wxKeyEvent& event);
};

using WholeFrame = WholeWindow<wxFrame>;

#endif
