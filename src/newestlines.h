#ifndef TARVELA_NEWESTLINES_H
#define TARVELA_NEWESTLINES_H

#include <wx/string.h>

class wxTextCtrl;

// The views that grow with traffic (a retrieval, the terminal's answers, the message log) keep
// this many lines, the newest; the files and logs on disk keep everything.
const int kViewLines = 1000;

// Appends text at the end of a multi-line control, then removes its oldest whole lines beyond
// `maxLines` (an unfinished last line counts as one).
void AppendNewestLines(wxTextCtrl* control, const wxString& text, int maxLines = kViewLines);

#endif
