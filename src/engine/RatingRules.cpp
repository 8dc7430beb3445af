#include "engine/RatingRules.h"

// ---- Rating formulas ----
// The rating is the average points a game plus games / d: the formulas take
// back the old total, change it and spread it again. With no games there is
// nothing to spread, and the rating stays.

double RatingAfterDeals(int32_t K, int32_t n, int32_t p, int32_t d, double R) {
    if (K == 0 || d == 0) return R;
    const long double m = static_cast<long double>(int64_t(K) - int64_t(n));
    const double total = static_cast<double>(m * (static_cast<long double>(R) - m / d));
    return static_cast<double>((static_cast<long double>(total) - p) / K +
                               static_cast<long double>(K) / d);
}

double RatingAddPoints(int32_t K, int32_t a, int32_t b, int32_t d, double R) {
    if (K == 0 || d == 0) return R;
    const long double k = K;
    const double total = static_cast<double>(k * (static_cast<long double>(R) - k / d));
    return static_cast<double>((static_cast<long double>(total) + b + a) / k + k / d);
}
