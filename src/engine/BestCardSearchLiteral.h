#pragma once
// The end-of-round search in its plain form: every line of play to the end of
// the round, the hands copied at every step. Far too slow for the game's timer
// tick with six cards each; kept as the reference that SearchBestCard must
// match, and for positions the fast search does not take.
#include "engine/BestCardSearch.h"

int SearchBestCardLiteral(SearchHand moverHand, SearchHand opponentHand, SearchBytes moverRanks,
                          SearchBytes opponentRanks, SearchBytes moverCounting,
                          SearchBytes opponentCounting, TStr2 ledCard, uint8_t ledRank,
                          uint8_t ledCounting, uint8_t& moverTotal, uint8_t& opponentTotal,
                          int depth);
