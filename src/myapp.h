#ifndef TARVELA_MYAPP_H
#define TARVELA_MYAPP_H

#include <wx/app.h>

class MyApp : public wxApp
{
public:
    bool OnInit() override;
    int OnExit() override;
};

#endif
