// The computer's end-of-round search from random positions: six cards in each
// hand, the stock empty, the computer to lead. The fast search is the one the
// game uses; the literal full-tree search is there for comparison.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>
#include <random>
#include <vector>

#include "engine/BestCardSearch.h"
#include "engine/BestCardSearchLiteral.h"
#include "platform/Clock.h"

// Every allocation of the program is counted, so that the benchmark can show
// that a search allocates nothing.
namespace {
std::atomic<long> g_allocations{0};
}
void* operator new(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    return operator new(n);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

struct Position {
    SearchHand mover, opponent;
    SearchBytes moverRanks, opponentRanks, moverCounting, opponentCounting;
    TStr2 led = "##";
    uint8_t ledRank = 0, ledCounting = 0;
};

void Put(SearchHand& hand, SearchBytes& ranks, SearchBytes& counting, int slot, int number) {
    hand[slot] = Cards::CodeOfNumber(number);
    ranks[slot] = Cards::RankOfNumber(number);
    counting[slot] = Cards::CountingOfRank(ranks[slot]);
}

// Random deals as the game leaves them when the stock runs out: sorted hands
// do not matter to the search, so the cards lie in deal order.
std::vector<Position> Positions(size_t count, bool answer, uint32_t seed) {
    std::mt19937 rng(seed);
    std::vector<Position> r(count);
    for (Position& p : r) {
        std::vector<int> deck(32);
        for (int i = 0; i < 32; ++i)
            deck[size_t(i)] = i + 1;
        Rng::Shuffle(deck.begin(), deck.end(), rng);
        for (auto* h : {&p.mover, &p.opponent})
            h->Fill(TStr2(Cards::Empty));
        for (auto* b : {&p.moverRanks, &p.opponentRanks, &p.moverCounting, &p.opponentCounting})
            b->Fill(Cards::EmptyRank);
        size_t k = 0;
        for (int s = 1; s <= 6; ++s)
            Put(p.mover, p.moverRanks, p.moverCounting, s, deck[k++]);
        for (int s = 1; s <= (answer ? 5 : 6); ++s)
            Put(p.opponent, p.opponentRanks, p.opponentCounting, s, deck[k++]);
        if (answer) {
            p.led = Cards::CodeOfNumber(deck[k]);
            p.ledRank = Cards::RankOf(p.led);
            p.ledCounting = Cards::CountingOf(p.led);
        }
    }
    return r;
}

template <bool Literal> int Run(const Position& p) {
    uint8_t a = 0, b = 0;
    if constexpr (Literal)
        return SearchBestCardLiteral(p.mover, p.opponent, p.moverRanks, p.opponentRanks,
                                     p.moverCounting, p.opponentCounting, p.led, p.ledRank,
                                     p.ledCounting, a, b, 1);
    else
        return SearchBestCard(p.mover, p.opponent, p.moverRanks, p.opponentRanks, p.moverCounting,
                              p.opponentCounting, p.led, p.ledRank, p.ledCounting, a, b, 1);
}

template <bool Literal> void Search(benchmark::State& state, bool answer) {
    const std::vector<Position> positions = Positions(Literal ? 64 : 1024, answer, 2024);
    Run<Literal>(positions[0]); // the solver's table is made on first use
    size_t i = 0;
    const long before = g_allocations.load();
    for (auto _ : state)
        benchmark::DoNotOptimize(Run<Literal>(positions[i++ % positions.size()]));
    state.counters["allocs_per_search"] = benchmark::Counter(double(g_allocations.load() - before),
                                                             benchmark::Counter::kAvgIterations);
}

void BM_SearchBestCard_6v6(benchmark::State& state) {
    Search<false>(state, false);
}
void BM_SearchBestCardLiteral_6v6(benchmark::State& state) {
    Search<true>(state, false);
}
// The other ending the game meets: the human has led the first trick without stock.
void BM_SearchBestCard_6v5Answer(benchmark::State& state) {
    Search<false>(state, true);
}
void BM_SearchBestCardLiteral_6v5Answer(benchmark::State& state) {
    Search<true>(state, true);
}

} // namespace

BENCHMARK(BM_SearchBestCard_6v6)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SearchBestCardLiteral_6v6)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchBestCard_6v5Answer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SearchBestCardLiteral_6v5Answer)->Unit(benchmark::kMillisecond);
