#pragma once

// Builds descriptions for tests from their text form, so that a table row reads like the
// description it stands for: "(A ∧ ¬B ∧ ≥2P ∧ ≤3P ∧ ∀S.(B ∧ C))". Names are local names in
// the namespace http://example.org/t#; "Nothing" is owl:Nothing, "⊤" the atomic concept
// owl:Thing, and "Thing" alone the empty description. Outer parentheses are optional.

#include "model/description/Item.h"
#include "model/description/SemanticDescription.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace dozuv::tests {

inline constexpr std::string_view kNamespace = "http://example.org/t#";

/// The IRI with local name `name` in the test namespace.
inline OWLIRI iri(std::string_view name) {
    return OWLIRI::create(std::string(kNamespace) + std::string(name));
}

/// The concept named `name`: owl:Nothing for "Nothing", owl:Thing for "⊤".
inline AtomicConcept namedConcept(std::string_view name) {
    if (name == "Nothing") return AtomicConcept::nothing();
    if (name == "\u22A4") return AtomicConcept::thing();
    return AtomicConcept(iri(name));
}

namespace detail {

inline bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// Removes parentheses that enclose the whole text.
inline std::string_view unwrap(std::string_view text) {
    if (text.size() < 2 || text.front() != '(' || text.back() != ')') return text;
    int depth = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '(') ++depth;
        if (text[i] == ')' && --depth == 0 && i + 1 < text.size()) return text;
    }
    return text.substr(1, text.size() - 2);
}

inline std::vector<std::string_view> conjuncts(std::string_view text) {
    constexpr std::string_view kAnd = " \u2227 ";
    std::vector<std::string_view> out;
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '(') ++depth;
        if (text[i] == ')') --depth;
        if (depth == 0 && text.substr(i, kAnd.size()) == kAnd) {
            out.push_back(text.substr(start, i - start));
            i += kAnd.size() - 1;
            start = i + 1;
        }
    }
    out.push_back(text.substr(start));
    return out;
}

inline std::uint64_t number(std::string_view& text) {
    std::size_t digits = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9')
        ++digits;
    if (digits == 0) throw std::invalid_argument("cardinality expected");
    std::uint64_t value = std::stoull(std::string(text.substr(0, digits)));
    text.remove_prefix(digits);
    return value;
}

} // namespace detail

/// The description written as `text`.
inline SemanticDescription describe(std::string_view text) {
    SemanticDescription d;
    text = detail::unwrap(text);
    if (text == "Thing") return d;
    for (std::string_view element : detail::conjuncts(text)) {
        if (detail::startsWith(element, "\u00AC")) {
            d.negatedConcepts.push_back(namedConcept(element.substr(2)));
        } else if (detail::startsWith(element, "\u2265")) {
            element.remove_prefix(3);
            std::uint64_t n = detail::number(element);
            d.greaterThanRoles.emplace_back(iri(element), n);
        } else if (detail::startsWith(element, "\u2264")) {
            element.remove_prefix(3);
            std::uint64_t n = detail::number(element);
            d.lessThanRoles.emplace_back(iri(element), n);
        } else if (detail::startsWith(element, "\u2200")) {
            element.remove_prefix(3);
            std::size_t dot = element.find('.');
            d.universalRoles.emplace_back(iri(element.substr(0, dot)),
                                          describe(element.substr(dot + 1)));
        } else {
            d.atomicConcepts.push_back(namedConcept(element));
        }
    }
    return d;
}

/// The text form of `d` with every list in its stored order (the library's own text form
/// sorts), in the syntax `describe` reads.
inline std::string inOrder(const SemanticDescription& d) {
    std::vector<std::string> parts;
    auto name = [](const AtomicConcept& c) {
        return c == AtomicConcept::thing() ? std::string("\u22A4") : c.description();
    };
    for (const AtomicConcept& c : d.atomicConcepts)
        parts.push_back(name(c));
    for (const AtomicConcept& c : d.negatedConcepts)
        parts.push_back("\u00AC" + name(c));
    for (const GreaterThanRole& r : d.greaterThanRoles)
        parts.push_back(r.description());
    for (const LessThanRole& r : d.lessThanRoles)
        parts.push_back(r.description());
    for (const UniversalRole& r : d.universalRoles)
        parts.push_back("\u2200" + std::string(r.name().remainder().value_or("")) + "." +
                        inOrder(r.filler()));
    if (parts.empty()) return "Thing";
    std::string text;
    for (const std::string& part : parts)
        text += (text.empty() ? "" : " \u2227 ") + part;
    return parts.size() > 1 ? "(" + text + ")" : text;
}

/// A shared item named `name` in the test namespace, described by `text`.
inline ItemPtr item(std::string_view name, std::string_view text) {
    return Item::create(iri(name), describe(text));
}

} // namespace dozuv::tests
