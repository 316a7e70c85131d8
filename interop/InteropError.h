#pragma once

#include <stdexcept>
#include <string>

namespace dozuv {

/// A failure that the `dozuv` program would end with as one line `error: MESSAGE`; the C API
/// and the Python module hand the same message to the application. The kind is the program's
/// exit code for it.
class InteropError : public std::runtime_error {
public:
    enum class Kind {
        usage = 1, ///< an unknown or ambiguous name, or an argument that is not allowed
        input = 2, ///< a document that cannot be read or is malformed
    };

    InteropError(Kind kind, const std::string& message)
        : std::runtime_error(message), kind_(kind) {}

    Kind kind() const { return kind_; }

private:
    Kind kind_;
};

} // namespace dozuv
