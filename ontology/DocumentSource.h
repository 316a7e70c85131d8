#pragma once

#include "LoadError.h"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace dozuv {

/// How the bytes of a document are stored.
enum class DocumentCompression {
    None,
    Gzip,
    Xz,
};

/// The bytes of one ontology document, read front to back: a file (gzip and xz files are
/// decompressed on the fly, recognised by their magic bytes) or text held in memory. Readers
/// that stream pull chunks with `read`; a reader that needs the whole text calls `readAll`.
/// A UTF-8 byte-order mark at the start of the (decompressed) document is no part of its
/// text: readers never see it, whatever the syntax.
class DocumentSource {
public:
    /// Opens the file at `path`; on failure returns null and sets `error`.
    static std::unique_ptr<DocumentSource> openFile(const std::filesystem::path& path,
                                                    std::optional<LoadError>& error);
    /// A document held in memory; `text` is not copied and must outlive the source. `name`
    /// stands for the document in messages.
    static std::unique_ptr<DocumentSource> fromText(std::string_view text, std::string_view name);

    /// A fresh source over the same document, positioned at its start; null (with `error`
    /// set) when the file cannot be opened again.
    std::unique_ptr<DocumentSource> reopen(std::optional<LoadError>& error) const;

    ~DocumentSource();
    DocumentSource(const DocumentSource&) = delete;
    DocumentSource& operator=(const DocumentSource&) = delete;

    /// The name of the document in messages (the file path as given).
    const std::string& name() const { return name_; }
    /// The file the document was read from; empty for text held in memory.
    const std::filesystem::path& path() const { return path_; }
    DocumentCompression compression() const { return compression_; }

    /// Up to `size` leading bytes of the (decompressed) document, without consuming them.
    /// Shorter only when the document is shorter or cannot be read.
    std::string_view peek(std::size_t size);
    /// Copies the next bytes into `buffer`; returns how many, 0 at the end or after an error.
    std::size_t read(char* buffer, std::size_t size);
    /// Appends everything not read yet to `out`; false after an error.
    bool readAll(std::string& out);
    /// The whole document as one text, without copying it, for a reader that needs it all:
    /// available for an uncompressed file nothing has been read from (peeking is fine);
    /// absent otherwise, and then `readAll` is the way. The text stays valid as long as the
    /// source; it counts as read.
    std::optional<std::string_view> mapWhole();
    /// Says that the mapped text before `offset` will be read rarely if ever again (only to
    /// locate an error): its memory may be given back, and is read in again when needed.
    void releaseMappedBefore(std::size_t offset);
    /// Why reading stopped early (a read error, a corrupt archive); absent while all is well.
    const std::optional<LoadError>& error() const { return error_; }
    /// Bytes handed out so far (after decompression).
    std::size_t bytesRead() const { return delivered_; }
    /// The size of the document before it is read, when known: that of a plain file (as it
    /// was when opened) or of text held in memory; absent for a compressed file.
    std::optional<std::size_t> knownSize() const { return knownSize_; }

private:
    struct Decoder;
    DocumentSource() = default;
    std::size_t readDecoded(char* buffer, std::size_t size);
    std::size_t readRaw(char* buffer, std::size_t size);
    void skipByteOrderMark();
    void fail(std::string message);

    std::string name_;
    std::filesystem::path path_;
    DocumentCompression compression_ = DocumentCompression::None;
    std::FILE* file_ = nullptr;
    std::string_view memory_;
    std::string_view wholeText_; // all of a document held in memory
    void* mapping_ = nullptr;    // the file mapped by `mapWhole`
    std::size_t mappingSize_ = 0;
    std::size_t released_ = 0; // bytes of the mapping given back
    std::unique_ptr<Decoder> decoder_;
    std::string peeked_; // decoded bytes handed out by `peek` and not yet by `read`
    std::size_t peekedOffset_ = 0;
    std::size_t delivered_ = 0;
    std::optional<std::size_t> knownSize_;
    bool finished_ = false;
    bool startSeen_ = false; // the byte-order mark, if any, has been skipped
    std::optional<LoadError> error_;
};

} // namespace dozuv
