/*
 * Tests FitOnArea, which shrinks a stored window rectangle to fit the display area and moves it
 * inside that area.
 */
#include "placement.h"

#include <gtest/gtest.h>

namespace {

TEST(Placement, StoredGeometryIsBroughtOntoTheDisplay)
{
    // For example, (5000, 5000, 640, 480) keeps its size and moves to x 1280 - 640 = 640 and y 24
    // + 1000 - 480 = 544.
    const wxRect area(0, 24, 1280, 1000);
    struct Case
    {
        const char* what;
        wxRect stored, expected;
    } cases[] = {
        {"fits", wxRect(10, 30, 640, 480), wxRect(10, 30, 640, 480)},
        {"larger than the display", wxRect(50, 50, 100000, 100000), wxRect(0, 24, 1280, 1000)},
        {"beyond the right and bottom edges", wxRect(5000, 5000, 640, 480), wxRect(640, 544, 640, 480)},
        {"above the area", wxRect(10, 0, 640, 480), wxRect(10, 24, 640, 480)},
        {"wider, off to the right", wxRect(900, 100, 2000, 480), wxRect(0, 100, 1280, 480)},
        {"exactly the area", area, area},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FitOnArea(c.stored, area), c.expected) << c.what;
}

} // namespace
