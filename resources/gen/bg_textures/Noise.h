#pragma once
// Small procedural noise kit for the table textures: hashed gradient noise,
// fractal sums limited to what a pixel can show, and cellular noise.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace Tex {

inline uint32_t Hash(int32_t x, int32_t y, uint32_t seed) {
    uint32_t h = seed * 0x9E3779B1u ^ uint32_t(x) * 0x85EBCA77u ^ uint32_t(y) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}
inline double Hash01(int32_t x, int32_t y, uint32_t seed) {
    return (Hash(x, y, seed) & 0xFFFFFF) / double(0x1000000);
}

inline double Fade(double t) {
    return t * t * t * (t * (t * 6 - 15) + 10);
}
inline double Smooth(double a, double b, double x) {
    const double t = std::clamp((x - a) / (b - a), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}
inline double Mix(double a, double b, double t) {
    return a + (b - a) * t;
}

// 256 unit vectors around the circle.
inline const std::array<std::array<double, 2>, 256>& Gradients() {
    static const auto table = [] {
        std::array<std::array<double, 2>, 256> t{};
        for (int i = 0; i < 256; ++i)
            t[size_t(i)] = {std::cos(i * 6.283185307179586 / 256),
                            std::sin(i * 6.283185307179586 / 256)};
        return t;
    }();
    return table;
}

// Gradient noise in about -1..1.
inline double Perlin(double x, double y, uint32_t seed) {
    const double fx = std::floor(x), fy = std::floor(y);
    const int32_t ix = int32_t(fx), iy = int32_t(fy);
    const double dx = x - fx, dy = y - fy;
    auto grad = [&](int32_t cx, int32_t cy, double px, double py) {
        const auto& g = Gradients()[Hash(cx, cy, seed) & 255];
        return g[0] * px + g[1] * py;
    };
    const double u = Fade(dx), v = Fade(dy);
    const double n00 = grad(ix, iy, dx, dy), n10 = grad(ix + 1, iy, dx - 1, dy);
    const double n01 = grad(ix, iy + 1, dx, dy - 1), n11 = grad(ix + 1, iy + 1, dx - 1, dy - 1);
    return 1.41 * Mix(Mix(n00, n10, u), Mix(n01, n11, u), v);
}

// Fractal sum starting at wavelength `size` (in the caller's units), adding
// octaves down to about two pixels of `pixel` units; about -1..1.
inline double Fbm(double x, double y, double size, double pixel, uint32_t seed, int maxOctaves = 7,
                  double gain = 0.5) {
    double sum = 0, amp = 1, norm = 0, f = 1.0 / size;
    for (int o = 0; o < maxOctaves; ++o) {
        if (o > 0 && f * pixel > 0.5) break;
        sum += amp * Perlin(x * f, y * f, seed + uint32_t(o) * 101u);
        norm += amp;
        amp *= gain;
        f *= 2.03;
    }
    return sum / norm;
}

// Distances to the nearest and second-nearest feature point of a jittered
// grid of `cell`-sized cells, in cell units, and the nearest point's id.
struct Cells {
    double F1, F2;
    uint32_t Id;
};
inline Cells Worley(double x, double y, double cell, uint32_t seed) {
    x /= cell;
    y /= cell;
    const int32_t ix = int32_t(std::floor(x)), iy = int32_t(std::floor(y));
    Cells c{81, 81, 0}; // squared until the end
    for (int j = -1; j <= 1; ++j)
        for (int i = -1; i <= 1; ++i) {
            const uint32_t h = Hash(ix + i, iy + j, seed);
            const double px = ix + i + (h & 0xFFFF) / 65536.0;
            const double py = iy + j + (h >> 16) / 65536.0;
            const double d = (px - x) * (px - x) + (py - y) * (py - y);
            if (d < c.F1) {
                c.F2 = c.F1;
                c.F1 = d;
                c.Id = h;
            } else if (d < c.F2) {
                c.F2 = d;
            }
        }
    c.F1 = std::sqrt(c.F1);
    c.F2 = std::sqrt(c.F2);
    return c;
}

} // namespace Tex
