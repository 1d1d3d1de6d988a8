#include "myapp.h"

#include "appconfig.h"
#include "appinfo.h"
#include "mainframe.h"

#include <cstdio>

MainFrame* CreateMainWindow()
{
    MainFrame* frame = new MainFrame(nullptr, wxID_ANY);
    frame->SetTitle(wxString(APP_NAME) + " v" + APP_VERSION);
    return frame;
}

bool MyApp::OnInit()
{
    // The modem and GPRS progress lines must show as they happen.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    InstallConfig(ConfigPathBesideExecutable());
    CreateMainWindow()->Show(true);
    return true;
}

int MyApp::OnExit()
{
    RemoveConfig();
    return 0;
}
