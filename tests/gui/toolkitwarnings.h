#ifndef TESTS_GUI_TOOLKITWARNINGS_H
#define TESTS_GUI_TOOLKITWARNINGS_H

#include <string>

// Every warning or critical the toolkit libraries log (Gtk-CRITICAL, Gtk-WARNING, GLib-...) still
// goes to standard error, and fails the running test with its line. To be called before the
// toolkit starts, so the warnings of its start are seen too.
void FailTestsOnToolkitWarnings();

// A file chooser that the tests answered without showing it is destroyed before its folder has
// loaded; its loading timer may then run into its destroyed list, which a user, who sees the
// chooser, never meets. Those criticals of the chooser's list pass from now on.
void ExpectUnseenChooserNoise();

// The warnings logged while no test ran (the toolkit's start and end), one line each.
std::string WarningsOutsideTests();

#endif
