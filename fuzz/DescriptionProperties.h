#pragma once

// The properties every description and every matchmaking answer must have, checked on
// descriptions built from arbitrary bytes. Used by the description fuzzer and by the test that
// replays what it found.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace dozuv::fuzz {

/// Builds a resource, a request and a few more resources from `data`, runs normalisation,
/// subsumption, compatibility, abduction, contraction and covering on them, and returns a
/// description of the first property that does not hold; absent when all hold.
std::optional<std::string> checkDescriptionProperties(const std::uint8_t* data, std::size_t size);

} // namespace dozuv::fuzz
