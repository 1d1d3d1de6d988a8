#ifndef TARVELA_MODALWINDOWS_H
#define TARVELA_MODALWINDOWS_H

#include <vector>
#include <wx/modalhook.h>
#include <wx/string.h>

class wxWindow;

// A message box owned by owner: transient for it and centred on it. Answers as wxMessageBox.
int ShowMessageBox(wxWindow* owner, const wxString& text, const wxString& caption, long style);

// The modal windows in their modal run, in the order they were opened, native file and message
// dialogs included (the toolkit's list of top-level windows does not hold those). Made on first
// use; it must be made before the first modal window it is asked about opens.
class ModalWindows : public wxModalDialogHook
{
public:
    static ModalWindows& Get();

    bool OnTop(const wxDialog* dialog) const { return !m_open.empty() && m_open.back() == dialog; }
    bool Any() const { return !m_open.empty(); }

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog* dialog) override;

private:
    std::vector<const wxDialog*> m_open;
};

#endif
