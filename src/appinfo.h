/*
 * Constant strings for the application's name, version and terminal file.
 */
#ifndef TARVELA_APPINFO_H
#define TARVELA_APPINFO_H

const char APP_NAME[] = "Tarvela Datalogger";
const char APP_VERSION[] = "1.6.0";
const char TERMINAL_FILE[] = "terminal.txt";

#endif
