// The random source gives the same draws for a seed with every compiler and
// standard library, so that a seeded deal (and the tests that pin one) holds
// everywhere.
#include <climits>
#include <gtest/gtest.h>
#include <stdexcept>
#include <vector>

#include "platform/Clock.h"

TEST(Random, DrawsForASeedArePinned) {
    // The engine is the standard's own: its 10000th output from the default
    // seed is fixed by the standard itself.
    Rng::Seed(5489u);
    Rng::Engine().discard(9999);
    EXPECT_EQ(Rng::Engine()(), 4123659995u);

    const struct {
        int n;
        std::vector<int> draws;
    } cases[] = {
        {1, {0, 0, 0}},
        {2, {1, 0, 1, 0, 1, 1}},
        {3, {0, 1, 1, 2, 1, 0}},
        {10, {5, 2, 1, 6, 3, 7}},
        {1000, {615, 892, 721, 286, 283, 347}},
        {INT_MAX, {327741615, 976413892, 1202242074, 1369975286, 1882953283, 2053951700}},
    };
    for (const auto& c : cases) {
        Rng::Seed(7);
        std::vector<int> got;
        for (size_t i = 0; i < c.draws.size(); ++i)
            got.push_back(Rng::Below(c.n));
        EXPECT_EQ(got, c.draws) << "n = " << c.n;
    }
    EXPECT_THROW(Rng::Below(0), std::invalid_argument);
}

TEST(Random, AShuffleForASeedIsPinnedAndLeavesTheProgramsDrawsAlone) {
    Rng::Seed(11);
    const uint32_t next = Rng::Engine()();
    Rng::Seed(11);
    std::mt19937 own(7);
    std::vector<int> v{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    Rng::Shuffle(v.begin(), v.end(), own);
    EXPECT_EQ(v, (std::vector<int>{10, 1, 9, 4, 3, 7, 8, 2, 5, 6}));
    EXPECT_EQ(Rng::Engine()(), next);
    // Nothing and one element stay as they are.
    std::vector<int> none, one{4};
    Rng::Shuffle(none.begin(), none.end(), own);
    Rng::Shuffle(one.begin(), one.end(), own);
    EXPECT_EQ(one, std::vector<int>{4});
}
