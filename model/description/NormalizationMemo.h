#pragma once

#include <memory>

namespace dozuv {

/// Normal forms of shared fillers, remembered across many normalisations, e.g. of all the
/// classes of a knowledge base, whose definitions share fillers. Internal to the library.
class NormalizationMemo {
public:
    NormalizationMemo();
    ~NormalizationMemo();
    NormalizationMemo(const NormalizationMemo&) = delete;
    NormalizationMemo& operator=(const NormalizationMemo&) = delete;

    class Impl;

private:
    friend class SemanticDescription;
    std::unique_ptr<Impl> impl_;
};

} // namespace dozuv
