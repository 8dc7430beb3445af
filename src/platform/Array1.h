/*
 * Maps an index range with any lower bound onto a zero-based std::array; both subscript operators
 * go through Index, while iteration and Fill reach the storage directly.
 */
#pragma once
// A fixed array indexed First..Last (1-based by default), bounds-checked.
#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>

template <typename T, int Last, int First = 1> class Array1 {
    static_assert(Last >= First);

public:
    static constexpr int Low = First;
    static constexpr int High = Last;
    static constexpr int Count = Last - First + 1;

    constexpr Array1() = default;
    constexpr Array1(std::initializer_list<T> init) {
        size_t i = 0;
        // Values beyond Count are dropped, and places without a value keep the T{} they start
        // with.
        for (const T& v : init) {
            if (i < size_t(Count)) a_[i++] = v;
        }
    }

    T& operator[](int i) { return a_[Index(i)]; }
    const T& operator[](int i) const { return a_[Index(i)]; }
    void Fill(const T& v) { a_.fill(v); }

    auto begin() { return a_.begin(); }
    auto end() { return a_.end(); }
    auto begin() const { return a_.begin(); }
    auto end() const { return a_.end(); }
    bool operator==(const Array1&) const = default;

private:
    static size_t Index(int i) {
        // With First 1 and Last 6, index 1 becomes 0 and 6 becomes 5, while 0 and 7 throw.
        if (i < First || i > Last)
            throw std::out_of_range("index " + std::to_string(i) + " outside " +
                                    std::to_string(First) + ".." + std::to_string(Last));
        return size_t(i - First);
    }
    std::array<T, Count> a_{};
};
