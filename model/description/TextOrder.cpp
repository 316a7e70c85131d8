#include "model/description/TextOrder.h"

#include <utf8proc.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace dozuv {
namespace {

// Eight bytes at a time: texts compared in bulk are IRIs, long and nearly always ASCII.
bool isAscii(std::string_view s) {
    std::uint64_t bits = 0;
    std::size_t i = 0;
    for (; i + 8 <= s.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, s.data() + i, sizeof word);
        bits |= word;
    }
    for (; i < s.size(); ++i)
        bits |= static_cast<unsigned char>(s[i]);
    return (bits & 0x8080808080808080ULL) == 0;
}

int compareBytes(std::string_view a, std::string_view b) {
    int c = a.compare(b);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

struct FreeDeleter {
    void operator()(utf8proc_uint8_t* p) const { std::free(p); }
};

// UTF-8 byte order equals code-point order, so composed texts compare bytewise.
std::unique_ptr<utf8proc_uint8_t, FreeDeleter> composed(std::string_view s,
                                                        utf8proc_ssize_t& length) {
    utf8proc_uint8_t* out = nullptr;
    length = utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(s.data()),
                          static_cast<utf8proc_ssize_t>(s.size()), &out,
                          static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE));
    return std::unique_ptr<utf8proc_uint8_t, FreeDeleter>(length < 0 ? nullptr : out);
}

} // namespace

int compareText(std::string_view a, std::string_view b) {
    if (isAscii(a) && isAscii(b)) return compareBytes(a, b);
    utf8proc_ssize_t lengthA = 0, lengthB = 0;
    auto composedA = composed(a, lengthA);
    auto composedB = composed(b, lengthB);
    // Text that is not valid UTF-8 cannot be composed; it is compared as it stands.
    std::string_view ca = composedA
                              ? std::string_view(reinterpret_cast<const char*>(composedA.get()),
                                                 static_cast<std::size_t>(lengthA))
                              : a;
    std::string_view cb = composedB
                              ? std::string_view(reinterpret_cast<const char*>(composedB.get()),
                                                 static_cast<std::size_t>(lengthB))
                              : b;
    return compareBytes(ca, cb);
}

} // namespace dozuv
