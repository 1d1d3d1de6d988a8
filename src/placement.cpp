#include "placement.h"

#include <algorithm>

wxRect FitOnArea(const wxRect& stored, const wxRect& area)
{
    const int width = std::min(stored.width, area.width);
    const int height = std::min(stored.height, area.height);
    const int x = std::max(area.x, std::min(stored.x, area.x + area.width - width));
    const int y = std::max(area.y, std::min(stored.y, area.y + area.height - height));
    return wxRect(x, y, width, height);
}
