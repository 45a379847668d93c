#pragma once
// Helpers for lists held in arrays.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/VBError.h"

namespace codrovan::ArrayModule {

// Appends a value.
template <class T>
void Append(std::vector<T>& list, const T& value) {
    list.push_back(value);
}

// Appends every element of a list.
template <class T>
void Append(std::vector<T>& list, const std::vector<T>& values) {
    list.insert(list.end(), values.begin(), values.end());
}

// Appends one value; a list value becomes one element (used for pairs).
template <class T>
void AppendItem(std::vector<T>& list, T item) {
    list.push_back(std::move(item));
}

// Sorts the list ascending in place.
template <class T>
void SelectionSort(std::vector<T>& list) {
    std::sort(list.begin(), list.end());
}

// True when the elements of `prefix` equal the first elements of `list`.
template <class T>
bool StartsWith(const std::vector<T>& list, const std::vector<T>& prefix) {
    return prefix.size() <= list.size() && std::equal(prefix.begin(), prefix.end(), list.begin());
}

// A copy of a sorted list without repeated neighbours.
template <class T>
std::vector<T> UniqueSorted(const std::vector<T>& list) {
    std::vector<T> result;
    result.reserve(list.size());
    for (const T& value : list) {
        if (result.empty() || !(result.back() == value)) result.push_back(value);
    }
    return result;
}

namespace detail {
// A number converted as VB converts it: fractions rounded half to even, overflow an error.
template <class To, class From>
To CheckedNumber(const From& value, const char* source) {
    if constexpr (std::is_integral_v<From>) {
        if (!std::in_range<To>(value)) throw VBError(6, source, "Overflow");
        return static_cast<To>(value);
    } else {
        const double rounded = std::nearbyint(static_cast<double>(value));
        if (!(rounded >= static_cast<double>(std::numeric_limits<To>::min()) &&
              rounded <= static_cast<double>(std::numeric_limits<To>::max())))
            throw VBError(6, source, "Overflow");
        return static_cast<To>(rounded);
    }
}
}  // namespace detail

// The values as bytes; a value outside 0-255 raises error 6 (Overflow).
template <class T>
std::vector<uint8_t> ToByteArray(const std::vector<T>& list) {
    std::vector<uint8_t> result;
    result.reserve(list.size());
    for (const T& value : list)
        result.push_back(detail::CheckedNumber<uint8_t>(value, "ArrayModule.ToByteArray"));
    return result;
}

// The values as 32-bit numbers; a value outside their range raises error 6 (Overflow).
template <class T>
std::vector<int32_t> ToLongArray(const std::vector<T>& list) {
    std::vector<int32_t> result;
    result.reserve(list.size());
    for (const T& value : list)
        result.push_back(detail::CheckedNumber<int32_t>(value, "ArrayModule.ToLongArray"));
    return result;
}

}  // namespace codrovan::ArrayModule
