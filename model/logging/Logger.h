#pragma once

#include "ontology/Export.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace dozuv {

class Item;
class SemanticDescription;
struct Abduction;
struct Contraction;
struct Composition;
class StdOutLogger;
class KBWrapper;
class Node;
class InMemoryLogger;
class FileLogger;

/// A value with a text form: a `description()` that reads as text.
template <class T>
concept Describable = requires(const T& value) {
    std::string_view(value.description());
};

/// Turns values into lines of text, each prefixed by `indent` once per level of nesting, and
/// hands every line at once to its sink: standard output, memory or a file. The library logs
/// nothing by itself; the caller passes values to one of the three shared loggers. A logger is
/// used by one thread at a time.
class DOZUV_API Logger {
public:
    virtual ~Logger();
    Logger(const Logger&) = delete;
    Logger& operator=(const Logger&) = delete;

    /// The logger that writes to standard output, shared by the whole process.
    static StdOutLogger& stdOut();
    /// The logger that collects its lines in memory, shared by the whole process.
    static InMemoryLogger& inMemory();
    /// The logger that appends its lines to a file, shared by the whole process; it discards
    /// them until it is given a file.
    static FileLogger& file();

    /// What a line begins with once per level of nesting: one tab unless changed.
    std::string indent = "\t";

    /// Logs the text form of `value`, one line per line of its text.
    template <Describable T> void log(const T& value) {
        logText(std::string_view(value.description()));
    }
    /// Logs `text`, one line per line of it. Lines end at LF, VT, FF, CR, NEL, LS and PS, each
    /// of which ends one line: CR LF gives an empty line between, a final separator an empty
    /// last line.
    void log(std::string_view text) { logText(text); }

    // Reports: each value as indented lines, one item of information per line.

    /// The item's IRI and the report of its description.
    void log(const Item& item);
    /// The atomic and negated concepts, the at-least, at-most and universal restrictions (the
    /// fillers' reports nested), under one heading per kind; each kind sorted by IRI.
    void log(const SemanticDescription& description);
    /// The hypothesis as a description text and the penalty with two decimals.
    void log(const Abduction& abduction);
    /// What is kept, what is given up, and the penalty with two decimals.
    void log(const Contraction& contraction);
    /// The chosen resources' IRIs, sorted, and what of the request they leave uncovered.
    void log(const Composition& composition);

    /// The knowledge base's taxonomy from owl:Thing down, one node per line, each node's
    /// subclasses one level deeper, sorted by their text; owl:Nothing is left out. Classifies
    /// the knowledge base first when it is not classified.
    void log(KBWrapper& kb);

    /// Logs the time between two readings of `ticks()` as "<title>: <ms> ms", with two
    /// decimals; the title is "Elapsed time" when absent. An end before the start wraps around
    /// to a huge time rather than failing.
    void logMillis(std::uint64_t start, std::uint64_t end,
                   std::optional<std::string_view> title = std::nullopt);
    /// `value` with exactly two decimals, a full stop as decimal separator and no grouping,
    /// whatever the process's locale: 0.5 gives "0.50", 1234.567 gives "1234.57".
    static std::string format(double value);
    /// A reading of a monotonic clock, in nanoseconds, for `logMillis`.
    static std::uint64_t ticks();

protected:
    Logger() = default;

    /// Hands one line, without its terminator, to the sink.
    virtual void logLine(std::string_view line) = 0;

    /// Sends `text` through the line path: split at line separators, each piece indented at
    /// the current level and handed to `logLine`.
    void logText(std::string_view text);

    /// Nests every line logged during its lifetime one level deeper.
    class Nested {
    public:
        explicit Nested(Logger& logger) : logger_(logger) { ++logger_.indentLevel_; }
        ~Nested() { --logger_.indentLevel_; }
        Nested(const Nested&) = delete;
        Nested& operator=(const Nested&) = delete;

    private:
        Logger& logger_;
    };

private:
    void logPiece(std::string_view piece);
    /// Prints the subtree below `node`, reusing and filling `cache` with node texts.
    void log(const Node& node, std::unordered_map<std::int64_t, std::string>& cache);

    int indentLevel_ = 0;
    std::string line_; // reused for every line, so logging does not allocate per line
};

} // namespace dozuv

// The shared loggers' types, so that this header gives the whole logging interface.
#include "model/logging/FileLogger.h"
#include "model/logging/InMemoryLogger.h"
#include "model/logging/StdOutLogger.h"
