#include "myapp.h"

#include "appinfo.h"
#include "language.h"
#include "mainframe.h"
#include "settings/appconfig.h"
#include "settingsclaim.h"
#include "signalclose.h"

#include <cstdio>

MainFrame* CreateMainWindow(const wxString& notes)
{
    MainFrame* frame = new MainFrame(nullptr, wxID_ANY);
    frame->SetTitle(wxString(APP_NAME) + " v" + APP_VERSION);
    // Once the window is up: its log cannot take text before that.
    if (!notes.empty())
        frame->CallAfter([frame, notes] { frame->Log(notes, true); });
    return frame;
}

MyApp::MyApp() = default;

MyApp::~MyApp() = default;

bool MyApp::OnInit()
{
    // The modem and GPRS progress lines must show as they happen.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    UseSpanish();
    const wxString settings = ConfigPathBesideExecutable();
    // Before any file is read or written: they belong to the copy that holds the settings.
    m_claim.reset(new SettingsClaim(settings));
    if (!MayUseSettings(*m_claim))
        return false;
    const wxString notes = InstallConfig(settings);
    CreateMainWindow(notes)->Show(true);
    m_signals = CloseMainWindowOnSignals();
    return true;
}

int MyApp::OnExit()
{
    m_signals.reset();
    RemoveConfig();
    return 0;
}
