/*
 * Entry point: wxWidgets creates MyApp as the application object and runs it.
 */
#include "myapp.h"

wxIMPLEMENT_APP(MyApp);
