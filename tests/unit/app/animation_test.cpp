/*
 * Tests NextAnimationPosition. XSteps feeds each result back in as the next position, for a 48x48
 * frame in a 100x60 panel.
 */
#include "widgets/animationpanel.h"

#include <gtest/gtest.h>

namespace {

std::vector<int> XSteps(int mode, int startX, int ticks)
{
    std::vector<int> xs;
    wxPoint p(startX, 0);
    for (int i = 0; i < ticks; ++i) {
        p = NextAnimationPosition(mode, p, wxSize(48, 48), wxSize(100, 60));
        xs.push_back(p.x);
    }
    return xs;
}

TEST(AnimationPosition, ScrollingWrapsAtTheEdges)
{
    // Moving right in steps of 10, x wraps to 0 after 50, since 60 + 48 exceeds 100. Moving left
    // from 0, x jumps to 52 (100 - 48), falls by 10 to 2, and wraps back to 52.
    EXPECT_EQ(XSteps(ANIMATION_SCROLL_RIGHT, 0, 7), (std::vector<int>{10, 20, 30, 40, 50, 0, 10}));
    EXPECT_EQ(XSteps(ANIMATION_SCROLL_LEFT, 0, 7), (std::vector<int>{52, 42, 32, 22, 12, 2, 52}));
}

TEST(AnimationPosition, CentredAndOtherModes)
{
    // Centring halves the spare space with integer division: (101-48)/2 = 26 and (60-48)/2 = 6, or
    // -10 and -15 when the frame is larger. An oversized frame scrolling right sits at 0,0, and
    // unknown mode 7 keeps 33,44.
    struct Case
    {
        int mode;
        wxSize frame, client;
        wxPoint expected;
    } cases[] = {
        {ANIMATION_CENTRED, wxSize(48, 48), wxSize(101, 60), wxPoint(26, 6)},
        // A frame larger than the panel is centred and clipped.
        {ANIMATION_CENTRED, wxSize(120, 80), wxSize(100, 50), wxPoint(-10, -15)},
        {ANIMATION_SCROLL_RIGHT, wxSize(120, 80), wxSize(100, 50), wxPoint(0, 0)},
        {7, wxSize(48, 48), wxSize(100, 60), wxPoint(33, 44)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NextAnimationPosition(c.mode, wxPoint(33, 44), c.frame, c.client), c.expected)
            << "mode " << c.mode;
}

} // namespace
