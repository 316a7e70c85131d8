#pragma once

#include "LargeArrayAllocator.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <span>
#include <type_traits>
#include <utility>

namespace dozuv {

/// A growable flat array of plain values, for the arrays a big document fills (structures,
/// operands, triples). Its memory comes from allocateLargeArray; past a megabyte it grows by
/// having the kernel move its pages to a larger place, so growing copies nothing and never
/// holds the old and the new block at once (a std::vector of 100 MB needs 300 MB while it
/// doubles).
template <class T> class LargeArray {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

public:
    LargeArray() = default;
    LargeArray(const LargeArray&) = delete;
    LargeArray& operator=(const LargeArray&) = delete;
    LargeArray(LargeArray&& other) noexcept { swap(other); }
    LargeArray& operator=(LargeArray&& other) noexcept {
        LargeArray(std::move(other)).swap(*this);
        return *this;
    }
    ~LargeArray() { freeLargeArray(data_, capacity_ * sizeof(T)); }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    std::size_t capacity() const { return capacity_; }
    T* data() { return data_; }
    const T* data() const { return data_; }
    T* begin() { return data_; }
    T* end() { return data_ + size_; }
    const T* begin() const { return data_; }
    const T* end() const { return data_ + size_; }
    T& operator[](std::size_t i) { return data_[i]; }
    const T& operator[](std::size_t i) const { return data_[i]; }
    T& back() { return data_[size_ - 1]; }
    const T& back() const { return data_[size_ - 1]; }
    operator std::span<const T>() const { return {data_, size_}; }

    void push_back(const T& value) {
        if (size_ == capacity_) makeRoom(size_ + 1);
        data_[size_++] = value;
    }
    /// Appends a copy of `values`, which may lie in this array.
    void append(std::span<const T> values) {
        if (values.empty()) return;
        const T* source = values.data();
        if (source >= data_ && source < data_ + size_) {
            const std::size_t offset = static_cast<std::size_t>(source - data_);
            makeRoom(size_ + values.size());
            source = data_ + offset;
        } else {
            makeRoom(size_ + values.size());
        }
        std::memcpy(static_cast<void*>(data_ + size_), source, values.size() * sizeof(T));
        size_ += values.size();
    }
    /// `count` copies of `value`, replacing what was there.
    void assign(std::size_t count, const T& value) {
        size_ = 0;
        reserve(count);
        std::fill_n(data_, count, value);
        size_ = count;
    }
    /// Cuts the array to `count` values or extends it with copies of `value`.
    void resize(std::size_t count, const T& value = T{}) {
        if (count > size_) {
            makeRoom(count);
            std::fill(data_ + size_, data_ + count, value);
        }
        size_ = count;
    }
    void clear() { size_ = 0; }
    /// Makes room for `count` values in all.
    void reserve(std::size_t count) {
        if (count > capacity_) resizeStorage(count);
    }

    void swap(LargeArray& other) noexcept {
        std::swap(data_, other.data_);
        std::swap(size_, other.size_);
        std::swap(capacity_, other.capacity_);
    }

private:
    // Room for `needed` values, growing geometrically so that appending one at a time costs
    // amortised constant time.
    void makeRoom(std::size_t needed) {
        if (needed > capacity_)
            resizeStorage(std::max(needed, std::max<std::size_t>(16, capacity_ * 2)));
    }

    void resizeStorage(std::size_t count) {
        data_ = static_cast<T*>(reallocateLargeArray(data_, capacity_ * sizeof(T),
                                                     size_ * sizeof(T), count * sizeof(T)));
        capacity_ = count;
    }

    T* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

} // namespace dozuv
