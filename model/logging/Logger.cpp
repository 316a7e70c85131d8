#include "model/logging/Logger.h"

#include "model/matchmaking/Abduction.h"
#include "model/matchmaking/Composition.h"
#include "model/matchmaking/Contraction.h"
#include "model/description/Item.h"
#include "model/description/TextOrder.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <vector>

namespace dozuv {

Logger::~Logger() = default;

// The shared loggers live until the process ends and are never destroyed, so that logging
// from other static objects' destructors stays safe. Their lines are never buffered here, so
// nothing is lost at exit.
StdOutLogger& Logger::stdOut() {
    static StdOutLogger* const instance = new StdOutLogger();
    return *instance;
}

InMemoryLogger& Logger::inMemory() {
    static InMemoryLogger* const instance = new InMemoryLogger();
    return *instance;
}

FileLogger& Logger::file() {
    static FileLogger* const instance = new FileLogger();
    return *instance;
}

// ---------------------------------------------------------------------------------------------
// The line path

namespace {

// The length of the line separator at `text[i]`, 0 when there is none: LF, VT, FF, CR, and in
// UTF-8 NEL (U+0085), LS (U+2028) and PS (U+2029).
std::size_t separatorLength(std::string_view text, std::size_t i) {
    auto byte = [&text](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char c = byte(i);
    if (c >= 0x0A && c <= 0x0D) return 1;
    if (c == 0xC2 && i + 1 < text.size() && byte(i + 1) == 0x85) return 2;
    if (c == 0xE2 && i + 2 < text.size() && byte(i + 1) == 0x80 &&
        (byte(i + 2) == 0xA8 || byte(i + 2) == 0xA9))
        return 3;
    return 0;
}

} // namespace

void Logger::logText(std::string_view text) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = separatorLength(text, i);
        if (length == 0) {
            ++i;
            continue;
        }
        logPiece(text.substr(start, i - start));
        i += length;
        start = i;
    }
    logPiece(text.substr(start));
}

void Logger::logPiece(std::string_view piece) {
    line_.clear();
    for (int level = 0; level < indentLevel_; ++level)
        line_ += indent;
    line_ += piece;
    logLine(line_);
}

// ---------------------------------------------------------------------------------------------
// Numbers and time

std::string Logger::format(double value) {
    // to_chars formats as printf's "%.2f" does in the "C" locale, whatever the process's C or
    // C++ locale is. The largest double needs 309 integer digits.
    char buffer[320];
    auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
    return error == std::errc() ? std::string(buffer, end) : std::string();
}

std::uint64_t Logger::ticks() {
    auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
}

void Logger::logMillis(std::uint64_t start, std::uint64_t end,
                       std::optional<std::string_view> title) {
    // Ticks are nanoseconds: the timebase that converts them is 1/1.
    constexpr std::uint64_t numerator = 1;
    constexpr std::uint64_t denominator = 1;
    std::uint64_t elapsed = end - start;
    double millis = static_cast<double>(numerator) * static_cast<double>(elapsed) /
                    static_cast<double>(denominator) / 1'000'000.0;
    std::string text(title.value_or("Elapsed time"));
    text += ": ";
    text += format(millis);
    text += " ms";
    logText(text);
}

// ---------------------------------------------------------------------------------------------
// Reports of descriptions, items and matchmaking results

namespace {

// The elements of `list`, stably sorted by the text order of their names' full IRIs.
template <class Element> std::vector<const Element*> sortedByIri(const std::vector<Element>& list) {
    std::vector<const Element*> sorted;
    sorted.reserve(list.size());
    for (const Element& e : list)
        sorted.push_back(&e);
    std::stable_sort(sorted.begin(), sorted.end(), [](const Element* a, const Element* b) {
        return textLess(a->name().string(), b->name().string());
    });
    return sorted;
}

template <class Restriction> std::string cardinalityLine(const Restriction& r) {
    std::string line(r.name().description());
    line += " Cardinality: ";
    line += std::to_string(r.cardinality());
    return line;
}

} // namespace

void Logger::log(const SemanticDescription& description) {
    logText("Atomic concepts:");
    {
        Nested nested(*this);
        for (const AtomicConcept* c : sortedByIri(description.atomicConcepts))
            logText(c->name().string());
        for (const AtomicConcept* c : sortedByIri(description.negatedConcepts))
            logText(std::string(c->name().description()) + " (negated)");
    }
    logText("GT restrictions:");
    {
        Nested nested(*this);
        for (const GreaterThanRole* r : sortedByIri(description.greaterThanRoles))
            logText(cardinalityLine(*r));
    }
    logText("LT restrictions:");
    {
        Nested nested(*this);
        for (const LessThanRole* r : sortedByIri(description.lessThanRoles))
            logText(cardinalityLine(*r));
    }
    logText("UV restrictions:");
    {
        Nested nested(*this);
        for (const UniversalRole* r : sortedByIri(description.universalRoles)) {
            logText(r->name().description());
            logText("Filler:");
            Nested filler(*this);
            log(r->filler());
        }
    }
}

void Logger::log(const Item& item) {
    logText("Name: " + std::string(item.iri().description()));
    logText("Description:");
    Nested nested(*this);
    log(item.semanticDescription());
}

void Logger::log(const Abduction& abduction) {
    logText("Hypotesis: " + abduction.hypotesis.description());
    logText("Penalty: " + format(abduction.penalty));
}

void Logger::log(const Contraction& contraction) {
    logText("Keep: " + contraction.keep.description());
    logText("Give up: " + contraction.giveUp.description());
    logText("Penalty: " + format(contraction.penalty));
}

void Logger::log(const Composition& composition) {
    std::vector<std::string_view> iris;
    iris.reserve(composition.coverResources.size());
    for (const ItemPtr& resource : composition.coverResources)
        iris.push_back(resource->iri().string());
    std::stable_sort(iris.begin(), iris.end(), textLess);
    std::string covered = "Covered: ";
    for (std::size_t i = 0; i < iris.size(); ++i) {
        if (i > 0) covered += ", ";
        covered += iris[i];
    }
    logText(covered);
    logText("Uncovered: " + composition.uncoveredRequest.description());
}

} // namespace dozuv
