#pragma once
// Integer arithmetic that traps overflow instead of wrapping, and the
// program's rounding (half to even).
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <type_traits>

class IntOverflow : public std::overflow_error {
public:
    IntOverflow() : std::overflow_error("Integer overflow") {}
};

template <typename T> T CheckedAdd(T a, T b) {
    static_assert(std::is_integral_v<T>);
    T r;
    if (__builtin_add_overflow(a, b, &r)) throw IntOverflow();
    return r;
}
template <typename T> T CheckedSub(T a, T b) {
    static_assert(std::is_integral_v<T>);
    T r;
    if (__builtin_sub_overflow(a, b, &r)) throw IntOverflow();
    return r;
}
template <typename T> T CheckedMul(T a, T b) {
    static_assert(std::is_integral_v<T>);
    T r;
    if (__builtin_mul_overflow(a, b, &r)) throw IntOverflow();
    return r;
}
// Narrowing conversion that throws when the value does not fit.
template <typename To, typename From> To CheckedCast(From v) {
    static_assert(std::is_integral_v<To> && std::is_integral_v<From>);
    To r = static_cast<To>(v);
    if (static_cast<From>(r) != v || ((r < To{}) != (v < From{}))) throw IntOverflow();
    return r;
}

// Rounds to the nearest integer, ties to even (2.5 -> 2, 3.5 -> 4).
// Throws when the result does not fit in 32 bits.
inline int32_t RoundHalfEven(double v) {
    double r = std::nearbyint(v);
    if (!(r >= -2147483648.0 && r <= 2147483647.0)) throw IntOverflow();
    return static_cast<int32_t>(r);
}
inline int64_t RoundHalfEven64(double v) {
    double r = std::nearbyint(v);
    if (!(r >= -9223372036854775808.0 && r < 9223372036854775808.0)) throw IntOverflow();
    return static_cast<int64_t>(r);
}
// Drops the fraction towards zero.
inline int32_t Truncate(double v) {
    double r = std::trunc(v);
    if (!(r >= -2147483648.0 && r <= 2147483647.0)) throw IntOverflow();
    return static_cast<int32_t>(r);
}
