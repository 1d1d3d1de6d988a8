#ifndef TARVELA_PLACEMENT_H
#define TARVELA_PLACEMENT_H

#include <wx/gdicmn.h>

// A stored window rectangle brought onto a display's area: no larger than the area, and
// moved as little as needed to lie inside it.
wxRect FitOnArea(const wxRect& stored, const wxRect& area);

#endif
