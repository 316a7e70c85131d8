/*
 * Turns the IRI of an import into a file on the local disk by trying one source after another,
 * from the most to the least certain. A source counts only if it leads to an existing regular
 * file, otherwise the search moves on. Matches from a catalog or a `file:` IRI are returned as
 * certain, while those guessed from names in the folder ask for an IRI check. Parsed catalogs are
 * kept for the life of the resolver, so a later change to one on disk goes unseen.
 */
#include "ImportResolver.h"

#include <libxml/uri.h>
#include <libxml/xmlreader.h>

#include <algorithm>
#include <memory>

namespace dozuv {
namespace {

std::string_view withoutTrailingSeparator(std::string_view iri) {
    while (!iri.empty() && (iri.back() == '#' || iri.back() == '/'))
        iri.remove_suffix(1);
    return iri;
}

std::string percentDecoded(std::string_view text) {
    std::string copy(text);
    // Length 0 makes libxml measure the string itself, hence the terminated copy; with no target
    // buffer it allocates the result, which `xmlFree` must release.
    char* decoded = xmlURIUnescapeString(copy.c_str(), 0, nullptr);
    if (decoded == nullptr) return copy;
    std::string result(decoded);
    xmlFree(decoded);
    return result;
}

// The local path of a file: IRI ("file:///a/b", "file://localhost/a/b", "file:/a/b").
std::optional<std::filesystem::path> pathOfFileIri(std::string_view iri) {
    if (iri.substr(0, 5) != "file:") return std::nullopt;
    iri.remove_prefix(5);
    if (iri.substr(0, 2) == "//") {
        iri.remove_prefix(2);
        std::size_t slash = iri.find('/');
        if (slash == std::string_view::npos) return std::nullopt;
        std::string_view host = iri.substr(0, slash);
        if (!host.empty() && host != "localhost") return std::nullopt;
        iri.remove_prefix(slash);
    }
    // The query and fragment are cut before decoding, so an escaped "%23" survives as a '#' in the
    // file name.
    std::size_t end = iri.find_first_of("?#");
    return std::filesystem::path(percentDecoded(iri.substr(0, end)));
}

bool isRegularFile(const std::filesystem::path& p) {
    // With an error code, a path that can't be examined counts as no file instead of throwing.
    std::error_code ec;
    return std::filesystem::is_regular_file(p, ec);
}

// The file name without compression suffixes and without its last extension.
std::string stemOf(const std::filesystem::path& file) {
    std::filesystem::path name = file.filename();
    if (name.extension() == ".gz" || name.extension() == ".xz") name = name.stem();
    return name.stem().string();
}

struct ReaderDeleter {
    void operator()(xmlTextReader* r) const { xmlFreeTextReader(r); }
};

} // namespace

bool sameOntologyIri(std::string_view a, std::string_view b) {
    return withoutTrailingSeparator(a) == withoutTrailingSeparator(b);
}

const ImportResolver::Catalog& ImportResolver::catalogFor(const std::filesystem::path& folder) {
    // The empty entry goes in first, so a folder without a readable catalog is remembered too.
    auto [it, inserted] = catalogs_.try_emplace(folder.string());
    if (!inserted) return it->second;
    std::filesystem::path file = folder / "catalog-v001.xml";
    if (!isRegularFile(file)) return it->second;
    std::unique_ptr<xmlTextReader, ReaderDeleter> reader(xmlReaderForFile(
        file.c_str(), nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    if (!reader) return it->second;
    // Reading also stops at a syntax error, and the entries found before it are kept.
    while (xmlTextReaderRead(reader.get()) == 1) {
        if (xmlTextReaderNodeType(reader.get()) != XML_READER_TYPE_ELEMENT) continue;
        const xmlChar* local = xmlTextReaderConstLocalName(reader.get());
        if (local == nullptr || std::string_view(reinterpret_cast<const char*>(local)) != "uri")
            continue;
        xmlChar* name = xmlTextReaderGetAttribute(reader.get(), BAD_CAST "name");
        xmlChar* uri = xmlTextReaderGetAttribute(reader.get(), BAD_CAST "uri");
        if (name != nullptr && uri != nullptr) {
            std::string_view target(reinterpret_cast<const char*>(uri));
            std::filesystem::path path;
            if (auto filePath = pathOfFileIri(target)) {
                path = *filePath;
            } else if (target.find("://") == std::string_view::npos) {
                // Relative targets start at the catalog's folder. Other "://" targets leave `path`
                // empty and are skipped.
                path = folder / percentDecoded(target);
            }
            if (!path.empty())
                it->second.emplace_back(reinterpret_cast<const char*>(name), std::move(path));
        }
        xmlFree(name);
        xmlFree(uri);
    }
    return it->second;
}

std::optional<ResolvedImport>
ImportResolver::resolve(OWLIRI importIri, const std::filesystem::path& importingDocument) {
    std::string_view iri = importIri.string();
    std::filesystem::path folder = importingDocument.parent_path();
    // A bare "a.owl" has an empty parent path, which would otherwise look like a document in
    // memory.
    if (!importingDocument.empty() && folder.empty()) folder = ".";
    if (!folder.empty()) {
        for (const auto& [name, file] : catalogFor(folder))
            if (sameOntologyIri(name, iri) && isRegularFile(file))
                return ResolvedImport{file, false};
    }
    if (auto local = pathOfFileIri(iri); local && isRegularFile(*local))
        return ResolvedImport{*local, false};
    // A document held in memory has no folder to look in.
    if (folder.empty()) return std::nullopt;
    // The last path segment of the IRI, as a file name or a file name without extension.
    std::string_view segment = withoutTrailingSeparator(iri);
    // The ':' lets "urn:x:pizza" yield "pizza".
    std::size_t slash = segment.find_last_of("/:");
    if (slash != std::string_view::npos) segment.remove_prefix(slash + 1);
    if (segment.empty()) return std::nullopt;
    std::filesystem::path exact = folder / std::string(segment);
    if (isRegularFile(exact)) return ResolvedImport{exact, true};
    std::string wanted = stemOf(std::filesystem::path(std::string(segment)));
    std::error_code ec;
    std::vector<std::filesystem::path> candidates;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (!entry.is_regular_file(ec)) continue;
        // The second test serves dotted names: for "go-1.2", `wanted` is "go-1", yet "go-1.2.owl"
        // still matches by its plain stem.
        if (stemOf(entry.path()) == wanted || entry.path().stem() == std::string(segment))
            candidates.push_back(entry.path());
    }
    if (candidates.empty()) return std::nullopt;
    // Directory order is not stable: take the first name in sorted order.
    std::sort(candidates.begin(), candidates.end());
    return ResolvedImport{candidates.front(), true};
}

} // namespace dozuv
