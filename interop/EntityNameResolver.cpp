/*
 * Turns a name given by a user into one IRI from a fixed list, or into a one-line error with
 * suggestions. The form of the name picks the path: angle brackets, then a colon, then a bare
 * local name; the first form that fits decides, with no falling through to the next. Lookups are
 * linear, exact scans of the list. A name that matches nothing goes to a shared step that ignores
 * case when gathering suggestions but never resolves to one.
 */
#include "EntityNameResolver.h"

#include "model/description/TextOrder.h"

#include <algorithm>
#include <array>

namespace dozuv {
namespace {

struct WellKnownPrefix {
    std::string_view name;
    std::string_view iri;
};

constexpr std::array<WellKnownPrefix, 4> kWellKnownPrefixes{{
    {"owl", "http://www.w3.org/2002/07/owl#"},
    {"rdf", "http://www.w3.org/1999/02/22-rdf-syntax-ns#"},
    {"rdfs", "http://www.w3.org/2000/01/rdf-schema#"},
    {"xsd", "http://www.w3.org/2001/XMLSchema#"},
}};

constexpr std::size_t kMaxCandidates = 10;

/// What follows the last '#', '/' or ':' of an IRI.
std::string_view localNameOf(std::string_view iri) {
    const std::size_t end = iri.find_last_of("#/:");
    return end == std::string_view::npos ? iri : iri.substr(end + 1);
}

// Folds ASCII letters only, so the result does not depend on the locale and the bytes of UTF-8
// sequences stay as they are.
char lowered(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalIgnoringCase(std::string_view a, std::string_view b) {
    // The sizes must be compared first: this form of std::equal reads as many characters from `b`
    // as `a` has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return lowered(x) == lowered(y);
           });
}

bool containsIgnoringCase(std::string_view text, std::string_view part) {
    return std::search(text.begin(), text.end(), part.begin(), part.end(),
                       [](char x, char y) { return lowered(x) == lowered(y); }) != text.end();
}

std::string listed(std::vector<OWLIRI> iris) {
    // Sorting before the cut makes the IRIs shown the first in text order, whatever order the
    // entities came in.
    std::sort(iris.begin(), iris.end(),
              [](OWLIRI a, OWLIRI b) { return textLess(a.string(), b.string()); });
    std::string text;
    for (std::size_t i = 0; i < iris.size() && i < kMaxCandidates; ++i) {
        if (i > 0) text += ", ";
        text += "<";
        text += iris[i].string();
        text += ">";
    }
    // With 12 IRIs the text lists ten and ends in " and 2 more".
    if (iris.size() > kMaxCandidates)
        text += " and " + std::to_string(iris.size() - kMaxCandidates) + " more";
    return text;
}

} // namespace

EntityNameResolver::EntityNameResolver(std::vector<OWLIRI> entities, std::string kind,
                                       std::string file, std::optional<OWLIRI> ontologyIri)
    : entities_(std::move(entities)), kind_(std::move(kind)), file_(std::move(file)) {
    if (ontologyIri) {
        std::string ns(ontologyIri->string());
        if (!ns.empty() && ns.back() != '#' && ns.back() != '/') ns += '#';
        defaultNamespace_ = std::move(ns);
    }
}

std::optional<OWLIRI> EntityNameResolver::find(std::string_view iri) const {
    for (OWLIRI entity : entities_)
        if (entity.string() == iri) return entity;
    return std::nullopt;
}

EntityNameResolver::Resolution EntityNameResolver::resolve(std::string_view name) const {
    // The size test comes first because front() and back() are undefined on an empty view.
    if (name.size() >= 2 && name.front() == '<' && name.back() == '>') {
        const std::string_view iri = name.substr(1, name.size() - 2);
        if (std::optional<OWLIRI> found = find(iri)) return {found, {}};
        return unknown(name, localNameOf(iri), {});
    }
    // Only the first colon splits the name. A full IRI without brackets therefore has a prefix
    // such as `http`, which matches no known prefix, and reaches the lookup of the whole name
    // further down.
    const std::size_t colon = name.find(':');
    if (colon != std::string_view::npos) {
        const std::string_view prefix = name.substr(0, colon);
        const std::string_view local = name.substr(colon + 1);
        std::optional<std::string> expansion;
        if (prefix.empty()) {
            expansion = defaultNamespace_;
            if (!expansion)
                return unknown(name, local,
                               "the prefix ':' needs an ontology IRI, which the "
                               "ontology does not have");
        }
        for (const WellKnownPrefix& p : kWellKnownPrefixes)
            if (p.name == prefix) expansion = std::string(p.iri);
        if (expansion) {
            if (std::optional<OWLIRI> found = find(*expansion + std::string(local)))
                return {found, {}};
            return unknown(name, local, {});
        }
        if (std::optional<OWLIRI> found = find(name)) return {found, {}};
        // Not an IRI of the ontology: a prefixed name with a prefix of the document, perhaps.
        const bool looksLikeIri = name.find("//") != std::string_view::npos;
        return unknown(name, localNameOf(name),
                       looksLikeIri ? std::string_view{}
                                    : "known prefixes are ':', 'owl:', 'rdf:', 'rdfs:' and "
                                      "'xsd:'");
    }
    std::vector<OWLIRI> matches;
    for (OWLIRI entity : entities_)
        if (entity.remainder() == name) matches.push_back(entity);
    // This counts list entries, so an entity listed twice would make its own local name ambiguous.
    if (matches.size() == 1) return {matches.front(), {}};
    if (matches.size() > 1) {
        return {std::nullopt, "ambiguous " + kind_ + " name '" + std::string(name) + "' in " +
                                  file_ + "; candidates: " + listed(std::move(matches))};
    }
    return unknown(name, name, {});
}

EntityNameResolver::Resolution EntityNameResolver::unknown(std::string_view name,
                                                           std::string_view localName,
                                                           std::string_view reason) const {
    std::string error = "unknown " + kind_ + " '" + std::string(name) + "' in " + file_;
    if (!reason.empty()) error += " (" + std::string(reason) + ")";
    // Candidates: the entities whose local name is the one asked for up to case, or else
    // contains it.
    std::vector<OWLIRI> candidates;
    // An empty local name, as in `owl:`, would be found inside every non-empty one, so it gets no
    // suggestions.
    if (!localName.empty()) {
        for (OWLIRI entity : entities_)
            if (equalIgnoringCase(localNameOf(entity.string()), localName))
                candidates.push_back(entity);
        // The wider search runs only when the first finds nothing: with `Laptop` and
        // `GamingLaptop` listed, `laptop` suggests just the former, while `lap` suggests both.
        if (candidates.empty())
            for (OWLIRI entity : entities_)
                if (containsIgnoringCase(localNameOf(entity.string()), localName))
                    candidates.push_back(entity);
    }
    if (candidates.empty()) {
        error += "; no " + kind_ + " has a similar name";
    } else {
        error += "; candidates: " + listed(std::move(candidates));
    }
    return {std::nullopt, std::move(error)};
}

} // namespace dozuv
