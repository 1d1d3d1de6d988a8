#ifndef TARVELA_MYAPP_H
#define TARVELA_MYAPP_H

#include <wx/app.h>

class MainFrame;

// The main window as the program starts it, with the program's name and version as its title.
MainFrame* CreateMainWindow();

class MyApp : public wxApp
{
public:
    bool OnInit() override;
    int OnExit() override;
};

#endif
