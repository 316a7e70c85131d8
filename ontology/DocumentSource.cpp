/*
 * Delivers a document's bytes from a file or from memory through one interface. Stored bytes come
 * in through readRaw, are decompressed where needed by readDecoded, and reach the caller through
 * peek and read, which share the peeked_ buffer. The first peek or read strips a UTF-8 byte-order
 * mark; text held in memory loses it when the source is made. The first error is kept in error_
 * and sets finished_, after which decoding yields nothing more. mapWhole bypasses this path by
 * mapping a plain file, and has to come before any read.
 */
#include "DocumentSource.h"

#include <lzma.h>
#include <sys/mman.h>
#include <zlib.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace dozuv {

namespace {
constexpr std::size_t kRawChunk = 1 << 16;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
} // namespace

/// Compressed input waiting to be decoded, and the decoder state.
struct DocumentSource::Decoder {
    std::vector<unsigned char> input = std::vector<unsigned char>(kRawChunk);
    // The bytes not yet decoded are input[inputBegin, inputEnd); the two are equal when the buffer
    // needs a refill.
    std::size_t inputBegin = 0;
    std::size_t inputEnd = 0;
    bool inputExhausted = false;
    z_stream zlib{};
    bool zlibReady = false;
    lzma_stream xz = LZMA_STREAM_INIT;
    bool xzReady = false;

    ~Decoder() {
        if (zlibReady) inflateEnd(&zlib);
        if (xzReady) lzma_end(&xz);
    }
};

std::unique_ptr<DocumentSource> DocumentSource::openFile(const std::filesystem::path& path,
                                                         std::optional<LoadError>& error) {
    std::error_code ec;
    // On Linux, fopen accepts a directory and the failure shows only on reading, so directories
    // are turned away here with a clear message.
    if (std::filesystem::is_directory(path, ec)) {
        error = LoadError{path.string(), 0, 0, "is a directory"};
        return nullptr;
    }
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        error = LoadError{path.string(), 0, 0, std::strerror(errno)};
        return nullptr;
    }
    std::unique_ptr<DocumentSource> source(new DocumentSource());
    source->name_ = path.string();
    source->path_ = path;
    source->file_ = file;
    source->decoder_ = std::make_unique<Decoder>();
    // Sniff the magic bytes; they stay in the input buffer for whoever decodes it.
    Decoder& d = *source->decoder_;
    // A read may bring fewer than the six bytes the longest magic needs, so the loop goes on until
    // they are there or the input ends. The length tests below then keep short files out of the
    // comparisons.
    while (d.inputEnd < 6 && !d.inputExhausted) {
        std::size_t n = source->readRaw(reinterpret_cast<char*>(d.input.data()) + d.inputEnd,
                                        d.input.size() - d.inputEnd);
        if (n == 0) d.inputExhausted = true;
        d.inputEnd += n;
    }
    if (source->error_) {
        error = source->error_;
        return nullptr;
    }
    const unsigned char* magic = d.input.data();
    if (d.inputEnd >= 2 && magic[0] == 0x1F && magic[1] == 0x8B) {
        source->compression_ = DocumentCompression::Gzip;
        // 15 window bits + 32: accept a gzip (or zlib) header.
        if (inflateInit2(&d.zlib, 15 + 32) != Z_OK) {
            error = LoadError{source->name_, 0, 0, "cannot start the gzip decoder"};
            return nullptr;
        }
        d.zlibReady = true;
    } else if (d.inputEnd >= 6 && std::memcmp(magic,
                                              "\xFD"
                                              "7zXZ\0",
                                              6) == 0) {
        source->compression_ = DocumentCompression::Xz;
        // LZMA_CONCATENATED decodes several xz streams in a row as one document; the end is then
        // reported only once readDecoded passes LZMA_FINISH.
        if (lzma_stream_decoder(&d.xz, UINT64_MAX, LZMA_CONCATENATED) != LZMA_OK) {
            error = LoadError{source->name_, 0, 0, "cannot start the xz decoder"};
            return nullptr;
        }
        d.xzReady = true;
    }
    struct stat status {};
    // Only a regular file's size says how much will come; a pipe leaves knownSize_ absent. The
    // size counts a byte-order mark that readers never receive.
    if (source->compression_ == DocumentCompression::None && fstat(fileno(file), &status) == 0 &&
        S_ISREG(status.st_mode))
        source->knownSize_ = static_cast<std::size_t>(status.st_size);
    return source;
}

std::unique_ptr<DocumentSource> DocumentSource::fromText(std::string_view text,
                                                         std::string_view name) {
    std::unique_ptr<DocumentSource> source(new DocumentSource());
    source->name_ = std::string(name);
    source->memory_ = text;
    // wholeText_ keeps the text from its first byte, mark included, because reading shrinks
    // memory_ and reopen needs the start again.
    source->wholeText_ = text;
    source->knownSize_ = text.size();
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        source->memory_.remove_prefix(kByteOrderMark.size());
    source->startSeen_ = true;
    return source;
}

std::unique_ptr<DocumentSource> DocumentSource::reopen(std::optional<LoadError>& error) const {
    if (path_.empty()) return fromText(wholeText_, name_);
    return openFile(path_, error);
}

DocumentSource::~DocumentSource() {
    if (mapping_ != nullptr) munmap(mapping_, mappingSize_);
    if (file_ != nullptr) std::fclose(file_);
}

std::optional<std::string_view> DocumentSource::mapWhole() {
    // Bytes already handed out by read rule mapping out, since the result would repeat them.
    // Peeked bytes do not count: delivered_ is still 0, and the peek buffer is dropped below.
    if (file_ == nullptr || compression_ != DocumentCompression::None || delivered_ != 0 ||
        mapping_ != nullptr || error_)
        return std::nullopt;
    const int fd = fileno(file_);
    struct stat status {};
    // mmap refuses a length of zero, so an empty file goes the readAll way.
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size <= 0)
        return std::nullopt;
    const auto size = static_cast<std::size_t>(status.st_size);
    void* mapping = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (mapping == MAP_FAILED) return std::nullopt;
    madvise(mapping, size, MADV_SEQUENTIAL);
    mapping_ = mapping;
    mappingSize_ = size;
    std::string_view text(static_cast<const char*>(mapping), size);
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        text.remove_prefix(kByteOrderMark.size());
    delivered_ = text.size();
    finished_ = true;
    peeked_.clear();
    peekedOffset_ = 0;
    return text;
}

void DocumentSource::releaseMappedBefore(std::size_t offset) {
    if (mapping_ == nullptr) return;
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    // Rounds down to whole pages: with 4096-byte pages, offset 10000 gives 8192, and a following
    // call with 12000 gives 8192 again and returns early. A skipped byte-order mark puts the text
    // 3 bytes further into the mapping, so this end is never too far.
    const std::size_t end = std::min(offset, mappingSize_) / page * page;
    if (end <= released_) return;
    madvise(static_cast<char*>(mapping_) + released_, end - released_, MADV_DONTNEED);
    released_ = end;
}

void DocumentSource::fail(std::string message) {
    if (!error_) error_ = LoadError{name_, 0, 0, std::move(message)};
    finished_ = true;
}

std::size_t DocumentSource::readRaw(char* buffer, std::size_t size) {
    if (file_ == nullptr) {
        std::size_t n = std::min(size, memory_.size());
        std::memcpy(buffer, memory_.data(), n);
        memory_.remove_prefix(n);
        return n;
    }
    std::size_t n = std::fread(buffer, 1, size, file_);
    // fread returns a short count both at the end and on a read error; ferror tells them apart.
    // Bytes read before the error are still returned.
    if (n < size && std::ferror(file_)) fail(std::string("read error: ") + std::strerror(errno));
    return n;
}

std::size_t DocumentSource::readDecoded(char* buffer, std::size_t size) {
    if (finished_ || size == 0) return 0;
    if (!decoder_) {
        std::size_t n = readRaw(buffer, size);
        if (n == 0) finished_ = true;
        return n;
    }
    Decoder& d = *decoder_;
    // Reads more only when the buffer is empty, as it restarts at index 0 and would overwrite
    // unread bytes. An empty read marks the input as exhausted for good.
    auto refill = [&] {
        if (d.inputBegin < d.inputEnd || d.inputExhausted) return;
        d.inputBegin = 0;
        d.inputEnd = readRaw(reinterpret_cast<char*>(d.input.data()), d.input.size());
        if (d.inputEnd == 0) d.inputExhausted = true;
    };
    if (compression_ == DocumentCompression::None) {
        refill();
        std::size_t n = std::min(size, d.inputEnd - d.inputBegin);
        std::memcpy(buffer, d.input.data() + d.inputBegin, n);
        d.inputBegin += n;
        if (n == 0) finished_ = true;
        return n;
    }
    std::size_t produced = 0;
    // Decoding may consume input without yielding output, for instance within a header. As 0 means
    // the end to callers, the loop goes on until bytes appear, the data ends or an error is set.
    while (produced == 0 && !finished_) {
        refill();
        if (error_) return 0;
        if (compression_ == DocumentCompression::Gzip) {
            d.zlib.next_in = d.input.data() + d.inputBegin;
            d.zlib.avail_in = static_cast<uInt>(d.inputEnd - d.inputBegin);
            d.zlib.next_out = reinterpret_cast<Bytef*>(buffer);
            d.zlib.avail_out = static_cast<uInt>(std::min<std::size_t>(size, UINT32_MAX));
            int status = inflate(&d.zlib, Z_NO_FLUSH);
            // What the decoder left unread stays for the next round: with inputEnd 65536 and
            // avail_in 100, inputBegin becomes 65436.
            d.inputBegin = d.inputEnd - d.zlib.avail_in;
            produced = size - d.zlib.avail_out;
            if (status == Z_STREAM_END) {
                // A gzip file may hold several members one after the other.
                refill();
                // After the refill, an empty buffer means no further member can be read; otherwise
                // the decoder is reset for the next header.
                if (d.inputBegin == d.inputEnd) {
                    finished_ = true;
                } else if (inflateReset(&d.zlib) != Z_OK) {
                    fail("corrupt gzip data");
                }
            } else if (status == Z_BUF_ERROR && d.inputExhausted && produced == 0) {
                // Z_BUF_ERROR means no progress was possible; with the input exhausted, no later
                // call can help.
                fail("truncated gzip data");
            } else if (status != Z_OK && status != Z_BUF_ERROR) {
                fail(std::string("corrupt gzip data") +
                     (d.zlib.msg ? std::string(": ") + d.zlib.msg : ""));
            }
        } else {
            d.xz.next_in = d.input.data() + d.inputBegin;
            d.xz.avail_in = d.inputEnd - d.inputBegin;
            d.xz.next_out = reinterpret_cast<std::uint8_t*>(buffer);
            d.xz.avail_out = size;
            lzma_ret status = lzma_code(&d.xz, d.inputExhausted ? LZMA_FINISH : LZMA_RUN);
            d.inputBegin = d.inputEnd - d.xz.avail_in;
            produced = size - d.xz.avail_out;
            if (status == LZMA_STREAM_END) {
                finished_ = true;
            } else if (status == LZMA_BUF_ERROR && d.inputExhausted && produced == 0) {
                fail("truncated xz data");
            } else if (status != LZMA_OK && status != LZMA_BUF_ERROR) {
                fail(status == LZMA_MEM_ERROR ? "out of memory while decoding xz data"
                                              : "corrupt xz data");
            }
        }
    }
    return error_ ? 0 : produced;
}

// Decodes the first bytes into the peek buffer and drops a byte-order mark found there.
void DocumentSource::skipByteOrderMark() {
    startSeen_ = true;
    peeked_.resize(kByteOrderMark.size());
    std::size_t have = 0;
    // A document shorter than the mark keeps its bytes: two bytes read leave peeked_ at length 2
    // for the next read.
    while (have < peeked_.size()) {
        std::size_t n = readDecoded(peeked_.data() + have, peeked_.size() - have);
        if (n == 0) break;
        have += n;
    }
    peeked_.resize(have);
    if (peeked_ == kByteOrderMark) peeked_.clear();
}

std::string_view DocumentSource::peek(std::size_t size) {
    if (!startSeen_) skipByteOrderMark();
    std::size_t available = peeked_.size() - peekedOffset_;
    if (available < size) {
        // Drops bytes already read, then tops up the rest: with 3 bytes waiting, peek(10) decodes
        // up to 7 more. The view returned points into peeked_, so a later peek or read may
        // invalidate it.
        peeked_.erase(0, peekedOffset_);
        peekedOffset_ = 0;
        std::size_t have = peeked_.size();
        peeked_.resize(size);
        while (have < size) {
            std::size_t n = readDecoded(peeked_.data() + have, size - have);
            if (n == 0) break;
            have += n;
        }
        peeked_.resize(have);
    }
    return std::string_view(peeked_).substr(peekedOffset_, size);
}

std::size_t DocumentSource::read(char* buffer, std::size_t size) {
    if (!startSeen_) skipByteOrderMark();
    std::size_t n = 0;
    if (peekedOffset_ < peeked_.size()) {
        // Peeked bytes come first and are not topped up from the decoder, so a call can return
        // fewer than size bytes before the end.
        n = std::min(size, peeked_.size() - peekedOffset_);
        std::memcpy(buffer, peeked_.data() + peekedOffset_, n);
        peekedOffset_ += n;
        if (peekedOffset_ == peeked_.size()) {
            peeked_.clear();
            peekedOffset_ = 0;
        }
    } else {
        n = readDecoded(buffer, size);
    }
    delivered_ += n;
    return n;
}

bool DocumentSource::readAll(std::string& out) {
    // Shortcut for memory text with nothing peeked; bytes waiting in peeked_ have already left
    // memory_ and must go out first through read.
    if (file_ == nullptr && !decoder_ && peeked_.empty()) {
        out.append(memory_);
        delivered_ += memory_.size();
        memory_ = {};
        finished_ = true;
        return true;
    }
    if (file_ != nullptr && compression_ == DocumentCompression::None) {
        std::error_code ec;
        auto size = std::filesystem::file_size(path_, ec);
        if (!ec) out.reserve(out.size() + static_cast<std::size_t>(size));
    }
    char chunk[kRawChunk];
    while (std::size_t n = read(chunk, sizeof chunk))
        out.append(chunk, n);
    return !error_;
}

} // namespace dozuv
