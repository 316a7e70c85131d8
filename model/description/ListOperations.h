#pragma once

#include <algorithm>
#include <vector>

namespace dozuv {

/// Appends each element of `from`, in order, unless `list` already holds an equal one (elements
/// appended earlier in the same call count).
template <class T> void appendUnique(std::vector<T>& list, const std::vector<T>& from) {
    if (&list == &from) return; // every element is already there
    for (const T& x : from)
        if (std::find(list.begin(), list.end(), x) == list.end()) list.push_back(x);
}

/// True when every element of `from` has an equal element in `list`. A `list` shorter than
/// `from` answers false without looking at the elements.
template <class T> bool containsAll(const std::vector<T>& list, const std::vector<T>& from) {
    if (list.size() < from.size()) return false;
    for (const T& x : from)
        if (std::find(list.begin(), list.end(), x) == list.end()) return false;
    return true;
}

/// True when some element of `list` equals some element of `from`.
template <class T> bool containsAny(const std::vector<T>& list, const std::vector<T>& from) {
    for (const T& x : list)
        if (std::find(from.begin(), from.end(), x) != from.end()) return true;
    return false;
}

/// For each element of `from`, in order, removes the first equal element of `list`, if any.
template <class T> void removeAll(std::vector<T>& list, const std::vector<T>& from) {
    if (&list == &from) {
        list.clear(); // each element removes itself
        return;
    }
    for (const T& x : from) {
        auto it = std::find(list.begin(), list.end(), x);
        if (it != list.end()) list.erase(it);
    }
}

} // namespace dozuv
