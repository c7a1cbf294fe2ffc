/*
 * Checks that the frame counter advances once per frame run.
 */
#include <gtest/gtest.h>
#include "support/harness.h"
TEST(Smoke, Frames) { kt::Harness h; h.RunFrames(3); EXPECT_EQ(h.time().frameCount, 3u); }
