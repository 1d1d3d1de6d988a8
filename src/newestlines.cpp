#include "newestlines.h"

#include <wx/textctrl.h>

void AppendNewestLines(wxTextCtrl* control, const wxString& text, int maxLines)
{
    control->AppendText(text);
    // A text that ends with a line end has an empty last line, which is no line of its own.
    const int lines = control->GetNumberOfLines();
    const bool ended = lines > 1 && control->GetLineLength(lines - 1) == 0;
    const int excess = lines - (ended ? 1 : 0) - maxLines;
    if (excess <= 0)
        return;
    const long start = control->XYToPosition(0, excess);
    if (start > 0)
        control->Remove(0, start);
}
