// The account rating's formulas, to the last bit where the order of the
// steps matters.
#include <gtest/gtest.h>

#include "engine/RatingRules.h"

TEST(RatingRules, Formulas) {
    EXPECT_DOUBLE_EQ(RatingAfterDeals(26, 1, 300, 25, 20.0), 175.0 / 26 + 26.0 / 25);
    EXPECT_NEAR(RatingAfterDeals(26, 1, 300, 25, 20.0), 7.770769, 1e-6);
    EXPECT_DOUBLE_EQ(RatingAddPoints(26, 40, 300, 25, 10.0), 10.0 + 340.0 / 26);
    EXPECT_DOUBLE_EQ(RatingAfterDeals(1, 1, -300, 25, 0.0), 300.04);
    // The charged game taken back: +p then -p leaves the rating.
    const double charged = RatingAfterDeals(31, 1, 300, 25, 21.5);
    EXPECT_NEAR(RatingAddPoints(31, 300, 0, 25, charged), RatingAfterDeals(31, 1, 0, 25, 21.5),
                1e-9);
    // No games: nothing to divide, the rating stays.
    EXPECT_EQ(RatingAfterDeals(0, 0, 300, 25, 4.5), 4.5);
    EXPECT_EQ(RatingAddPoints(0, 40, 300, 25, 4.5), 4.5);
    // The old total is rounded to a double before the charge comes off, as
    // the service's stored ratings were computed; carried on in extended
    // precision the last bit would differ.
    EXPECT_EQ(RatingAfterDeals(11, 1, 300, 25, 3.2), -0x1.8498ab498ab4ap+4);
    EXPECT_EQ(RatingAfterDeals(2, 1, 300, 25, 236.0), -0x1.ff0a3d70a3d7p+4);
}
