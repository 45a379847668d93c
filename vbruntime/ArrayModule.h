#pragma once
// Helpers for lists held in arrays.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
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

// Removes up to count occurrences of the value, the first first, closing the gaps; all of them
// when count is negative.
template <class T>
void RemoveValue(std::vector<T>& list, const T& value, int32_t count = -1) {
    auto kept = list.begin();
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (count != 0 && *it == value) {
            if (count > 0) --count;
            continue;
        }
        if (kept != it) *kept = std::move(*it);
        ++kept;
    }
    list.erase(kept, list.end());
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

// The elements joined with `separator`, `lastSeparator` before the last one ("a, b and c" with
// ", " and " and "); an empty last separator means the separator throughout. No elements: empty.
inline std::u16string JoinList(const std::vector<std::u16string>& list, std::u16string_view separator,
                               std::u16string_view lastSeparator) {
    std::u16string out;
    for (size_t i = 0; i < list.size(); ++i) {
        if (i > 0) out += (i + 1 == list.size() && !lastSeparator.empty()) ? lastSeparator : separator;
        out += list[i];
    }
    return out;
}

// start, start + step, start + 2 * step ... as long as they do not pass `end` (the end itself
// included when it falls on a step). A step of 0 or one that leads away from the end gives the
// start alone when the start does not pass the end, else nothing.
inline std::vector<int32_t> LongRange(int32_t start, int32_t end, int32_t step) {
    std::vector<int32_t> out;
    if (step > 0 ? start > end : start < end) return out;
    if (step == 0 || (step > 0) != (end >= start)) {
        out.push_back(start);
        return out;
    }
    out.reserve(static_cast<size_t>((static_cast<int64_t>(end) - start) / step + 1));
    for (int64_t v = start; step > 0 ? v <= end : v >= end; v += step) out.push_back(static_cast<int32_t>(v));
    return out;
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
