#pragma once

// Reads the bytes a fuzzer hands over as a stream of small choices. Past the end every
// choice is 0, so any prefix of an input still builds something.

#include <cstddef>
#include <cstdint>

namespace dozuv::fuzz {

class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    std::uint8_t byte() { return position_ < size_ ? data_[position_++] : 0; }
    /// A choice among `count` alternatives (count > 0).
    unsigned choice(unsigned count) { return byte() % count; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t position_ = 0;
};

} // namespace dozuv::fuzz
