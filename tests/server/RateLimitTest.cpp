/*
 * Checks the sliding-window limiter, where a hit is admitted only if fewer than the limit fall in
 * the window ending at it and a refused hit is not recorded, and the wait a refused client is
 * told.
 */
#include "core/SlidingWindow.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

TEST(SlidingWindowTest, TheLimitHoldsOverAnyWindowAndARefusedHitIsNotCounted)
{
    SlidingWindow window(RateLimit{3, 10s});
    // Starting one hour past the clock's zero gives room before t0 for a full window.
    const auto t0 = SlidingWindow::Clock::time_point{} + 1h;

    EXPECT_TRUE(window.admit(t0));
    EXPECT_TRUE(window.admit(t0 + 4s));
    EXPECT_TRUE(window.admit(t0 + 9s));
    EXPECT_FALSE(window.admit(t0 + 9999ms)) << "a fourth hit within 10 s";
    EXPECT_TRUE(window.admit(t0 + 10s)) << "the first hit left the window";
    EXPECT_FALSE(window.admit(t0 + 13s)) << "the refused hit at 9.999 s did not count, the one at 4 s still does";
    EXPECT_TRUE(window.admit(t0 + 14s));
}

TEST(RateLimitTest, TheWaitIsWhatIsLeftOfTheDecidingHitsWindowInWholeSeconds)
{
    const RateLimit limit{10, 900s};

    // With 10 hits allowed the deciding hit is index 9; waitFor(1000, 1899) leaves 1000 + 900 -
    // 1899 = 1 second, and at 1900 no wait is left.
    EXPECT_EQ(limit.decidingHitIndex(), 9);
    EXPECT_EQ(limit.waitFor(1000, 1000), 900s);
    EXPECT_EQ(limit.waitFor(1000, 1899), 1s);
    EXPECT_EQ(limit.waitFor(1000, 1900), std::nullopt);
}
