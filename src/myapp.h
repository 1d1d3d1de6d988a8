#ifndef TARVELA_MYAPP_H
#define TARVELA_MYAPP_H

#include <memory>
#include <wx/app.h>

class CloseOnSignals;
class MainFrame;
class SettingsClaim;

// The main window as the program starts it, with the program's name and version as its title;
// notes (what the start could not read or write) go into its message log as errors.
MainFrame* CreateMainWindow(const wxString& notes = wxString());

class MyApp : public wxApp
{
public:
    MyApp();
    ~MyApp() override;

    bool OnInit() override;
    int OnExit() override;

private:
    // Held until the program has written its last file.
    std::unique_ptr<SettingsClaim> m_claim;
    std::unique_ptr<CloseOnSignals> m_signals;
};

#endif
