/*
 * Parses OWL 2 functional syntax text into an ontology without recursion. run pulls tokens from
 * the lexer and sends each to onOntologyToken when no construct is open, and to onConstructToken
 * otherwise. Open constructs wait in frames_ and their operands in operands_; close builds a
 * pending term, and deliver passes it to the enclosing frame, the axiom queue or the ontology's
 * annotations. addQueued turns pending terms into stored ones in batches and then updates the IRI
 * cache. The reading methods report failure by setting error_ and returning false, which ends the
 * run.
 */
#include "FunctionalSyntaxParser.h"

#include "IriCache.h"
#include "OWLOntologyManager.h"
#include "fss/Grammar.h"
#include "fss/Lexer.h"
#include "fss/NameSyntax.h"
#include "fss/PrefixMap.h"
#include "fss/SourcePosition.h"

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

namespace dozuv {
namespace {

using namespace fss;

/// One construct that has been opened and not yet closed. Its operands so far are the tail of
/// the reader's operand stack, from `operandBase` on: first its annotations, then the rest.
struct Frame {
    // Index in operands_ where this frame's share starts. Frames nest, so an inner frame's
    // operands lie behind those of the outer ones and collapse into one term before the outer
    // frame closes.
    std::uint32_t operandBase;
    std::uint32_t filled;      ///< operands read, annotations not counted
    std::uint32_t annotations; ///< annotations read
    ProductionId production;
    bool rangeSeen; ///< a data quantifier has read a data range construct: it must close now
};

/// Where the reader stands outside the constructs of the ontology.
enum class Phase : std::uint8_t {
    // The order of these values matters: onOntologyToken compares phases with > to reject an
    // Import or Annotation that comes too late.
    Prefixes,    ///< before `Ontology(`
    OntologyIri, ///< just inside `Ontology(`: the ontology IRI may follow
    VersionIri,  ///< after the ontology IRI: the version IRI may follow
    Imports,
    Annotations,
    Axioms,
    Closed, ///< after the `)` of the ontology: only the end of the file may follow
};

/// A pushdown reader over one document: constructs open and close on an explicit stack, so
/// nesting depth costs memory, never call depth.
class Reader {
public:
    Reader(std::string_view text, std::string_view fileName, OWLOntology& ontology,
           std::vector<std::string>* warnings, const std::function<void(std::size_t)>& passed)
        : text_(text), fileName_(fileName), ontology_(ontology), warnings_(warnings),
          passed_(passed), store_(ontology.mutableTerms()),
          lexer_(text), xsdString_(OWLIRI::create("http://www.w3.org/2001/XMLSchema#string")),
          rdfLangString_(OWLIRI::create("http://www.w3.org/1999/02/22-rdf-syntax-ns#langString")),
          rdfsLiteral_(OWLIRI::create("http://www.w3.org/2000/01/rdf-schema#Literal")) {
        // Blank node labels are local to a document: with document number 7, labels get the prefix
        // "7_", so equal labels in two documents name different individuals.
        blankNodePrefix_ = std::to_string(ontology.manager().nextDocumentNumber()) + "_";
        // A text of 4 MiB is judged after 256 KiB, a sixteenth of it; below 4 MiB estimateAt_
        // keeps its maximum and no estimate is made.
        if (text.size() >= kEstimateMinimum) estimateAt_ = text.size() / kEstimateFraction;
    }

    std::optional<LoadError> run() {
        for (;;) {
            Token token = lexer_.next();
            // Reports progress at steps of at least 4 MiB. Tokens consumed inside helpers such as
            // readPrefix are not checked here, so the reported offset may lie some way past the
            // step.
            if (token.offset >= nextReport_ && passed_) {
                passed_(token.offset);
                nextReport_ = token.offset + kReportInterval;
            }
            if (token.offset >= estimateAt_) reserveForTheRest(token.offset);
            bool ok = frames_.empty() ? onOntologyToken(token) : onConstructToken(token);
            if (!ok) {
                // Pending structures of the unfinished axiom or batch must not linger in the store
                // after a failure.
                store_.discardPending();
                return error_;
            }
            // The end of the file gets this far only in Phase::Closed; elsewhere it is an error.
            // The last, partly filled batch is still queued and is added here.
            if (token.type == TokenType::EndOfFile) {
                addQueued();
                return std::nullopt;
            }
        }
    }

private:
    /// Makes room in the store for what the rest of the document will add, judged from what
    /// the part before `offset` added: large documents are mostly alike from end to end, and
    /// no fixed guess fits both a document of small distinct axioms and one that repeats a few
    /// descriptions.
    void reserveForTheRest(std::size_t offset) {
        // Switches the check in run off, so the estimate is made once.
        estimateAt_ = std::numeric_limits<std::size_t>::max();
        // Ratio of text left to text read: at 4 MiB of 64 MiB it is 60 / 4 = 15, so 10000
        // structures so far ask for 10000 * 15 * 1.1 = 165000. offset is not 0 here, since
        // estimateAt_ is at least 256 KiB.
        const double rest =
            static_cast<double>(text_.size() - offset) / static_cast<double>(offset);
        const double margin = 1.1;
        const auto structures = static_cast<std::size_t>(
            static_cast<double>(store_.size() - structuresBefore_ + store_.pendingCount()) * rest *
            margin);
        const auto operands = static_cast<std::size_t>(
            static_cast<double>(store_.operandCount() - operandsBefore_) * rest * margin);
        store_.reserve(structures, operands);
        // The IRIs: their tables grow by half at a time, and each step writes the whole table
        // afresh, which costs more than the room made now.
        const auto spellings =
            static_cast<std::size_t>(static_cast<double>(iris_.size()) * rest * margin);
        iris_.reserve(spellings);
        OWLIRI::reserve(spellings);
    }

    // --- Outside constructs -----------------------------------------------------------------

    bool onOntologyToken(const Token& token) {
        switch (phase_) {
        case Phase::Prefixes:
            if (token.type == TokenType::Keyword && token.text == "Prefix") return readPrefix();
            if (token.type == TokenType::Keyword && token.text == "Ontology") {
                if (!expectOpenParen("Ontology")) return false;
                phase_ = Phase::OntologyIri;
                return true;
            }
            return unexpected(token, "expected 'Prefix' or 'Ontology'", {});
        case Phase::Closed:
            if (token.type == TokenType::EndOfFile) return true;
            return unexpected(token, "expected the end of the file after the ontology", {});
        default:
            break;
        }
        switch (token.type) {
        case TokenType::CloseParen:
            // Accepted in each phase inside the ontology, so Ontology() with nothing in it parses.
            phase_ = Phase::Closed;
            return true;
        case TokenType::FullIri:
        case TokenType::PrefixedName:
            // The first IRI is the ontology's, the second its version; a third falls through to
            // the error, as does one after an import, annotation or axiom.
            if (phase_ == Phase::OntologyIri || phase_ == Phase::VersionIri) {
                const IriCache::EntryId entry = resolveIri(token);
                if (entry == IriCache::kAbsent) return false;
                if (phase_ == Phase::OntologyIri) {
                    ontology_.setOntologyIRI(iris_.iri(entry));
                    phase_ = Phase::VersionIri;
                } else {
                    ontology_.setVersionIRI(iris_.iri(entry));
                    phase_ = Phase::Imports;
                }
                return true;
            }
            break;
        case TokenType::Keyword: {
            if (token.text == "DLSafeRule") {
                // A skipped rule still counts as an axiom for the order, so a later Import or
                // Annotation is rejected.
                phase_ = Phase::Axioms;
                return skipRule(token);
            }
            if (token.text == "Import") {
                // The phase moves forward only: Import may follow Ontology( or either IRI
                // directly, but not an annotation or axiom.
                if (phase_ > Phase::Imports)
                    return fail(token.offset,
                                "Import must come before the ontology's annotations and axioms");
                phase_ = Phase::Imports;
                return readImport();
            }
            ProductionId id;
            if (!findProduction(token.text, id)) break;
            const Production& p = production(id);
            if (p.category == Category::Annotation) {
                if (phase_ > Phase::Annotations)
                    return fail(token.offset, "ontology annotations must come before the axioms");
                phase_ = Phase::Annotations;
                return open(id);
            }
            if (p.category == Category::Axiom) {
                phase_ = Phase::Axioms;
                return open(id);
            }
            break;
        }
        default:
            break;
        }
        return unexpected(token, ontologyExpectation(), "Ontology");
    }

    std::string ontologyExpectation() const {
        switch (phase_) {
        case Phase::OntologyIri:
            return "expected an ontology IRI, Import, Annotation, an axiom or ')' to close "
                   "Ontology";
        case Phase::VersionIri:
            return "expected a version IRI, Import, Annotation, an axiom or ')' to close Ontology";
        case Phase::Imports:
            return "expected Import, Annotation, an axiom or ')' to close Ontology";
        case Phase::Annotations:
            return "expected Annotation, an axiom or ')' to close Ontology";
        default:
            return "expected an axiom or ')' to close Ontology";
        }
    }

    /// `Prefix ( name: = <iri> )`, after the keyword.
    bool readPrefix() {
        if (!expectOpenParen("Prefix")) return false;
        Token name = lexer_.next();
        // The first colon has to be the last character: for "ex:" it is found at 2, which is the
        // size 3 less 1; for "ex:a" it is at 2 where 3 is needed, and the name is refused.
        if (name.type != TokenType::PrefixedName || name.raw.find(':') != name.raw.size() - 1)
            return unexpected(name, "expected a prefix name such as 'ex:' in Prefix", "Prefix");
        std::string_view prefix = name.raw.substr(0, name.raw.size() - 1);
        if (!isPrefixName(prefix))
            return fail(name.offset, "invalid prefix name " + quotedForMessage(name.raw));
        Token equals = lexer_.next();
        if (equals.type != TokenType::Equals)
            return unexpected(equals, "expected '=' after the prefix name", "Prefix");
        Token iri = lexer_.next();
        if (iri.type != TokenType::FullIri)
            return unexpected(iri, "expected a full IRI in angle brackets in Prefix", "Prefix");
        if (auto conflict = prefixes_.declare(prefix, iri.text))
            return fail(name.offset, std::move(*conflict));
        return expectCloseParen("Prefix");
    }

    /// `Import ( iri )`, after the keyword.
    bool readImport() {
        if (!expectOpenParen("Import")) return false;
        Token token = lexer_.next();
        if (token.type != TokenType::FullIri && token.type != TokenType::PrefixedName)
            return unexpected(token, "expected an IRI in Import", "Import");
        const IriCache::EntryId entry = resolveIri(token);
        if (entry == IriCache::kAbsent) return false;
        ontology_.addImportsDeclaration(iris_.iri(entry));
        return expectCloseParen("Import");
    }

    // --- Inside constructs ------------------------------------------------------------------

    static bool canTakeMore(const Frame& f, const Production& p) {
        return !f.rangeSeen && (f.filled < p.slotCount || p.repeatFrom < p.slotCount);
    }

    // Closing is allowed once the minimum is reached and no repeated group is half filled. With
    // slotCount 3 and repeatFrom 1 the group has 2 slots: 3 operands give (3 - 1) % 2 = 0 and may
    // close, 4 give 1 and may not.
    static bool canClose(const Frame& f, const Production& p) {
        if (f.filled < p.minimum) return false;
        if (p.repeatFrom == p.slotCount || f.filled < p.repeatFrom) return true;
        return (f.filled - p.repeatFrom) % (p.slotCount - p.repeatFrom) == 0;
    }

    /// The slot the next operand fills; the last slot when the construct is full.
    static Slot nextSlot(const Frame& f, const Production& p) {
        // The operands of a data quantifier are one or more properties, then a range.
        if (f.filled == 0 && p.assembly == Assembly::DataQuantifier) return Slot::DataProperty;
        if (f.filled < p.slotCount) return p.slots[f.filled];
        const std::uint32_t group = p.slotCount - p.repeatFrom;
        if (group == 0) return p.slots[p.slotCount - 1];
        // Maps operands past the table back into the group: with slotCount 3 and repeatFrom 1,
        // operand index 3 takes slot 1 and index 4 takes slot 2.
        return p.slots[p.repeatFrom + (f.filled - p.repeatFrom) % group];
    }

    bool onConstructToken(const Token& token) {
        // Opening a construct may move the contents of frames_ and leave f dangling, so the
        // branches that open one return at once.
        const Frame& f = frames_.back();
        const Production& p = production(f.production);
        const bool more = canTakeMore(f, p);
        const Slot slot = nextSlot(f, p);
        switch (token.type) {
        case TokenType::CloseParen:
            if (canClose(f, p)) return close();
            break;
        case TokenType::Keyword: {
            ProductionId id;
            if (!findProduction(token.text, id)) break;
            // Annotations are accepted before the first operand only, which is what lets close
            // find them at the front.
            if (id == kAnnotationProduction && p.annotated && f.filled == 0) return open(id);
            if (more && acceptsCategory(slot, production(id).category)) return open(id);
            break;
        }
        case TokenType::OpenParen:
            // Property lists open with a bare '(' that has just been consumed, so they go to push;
            // open would wait for another one.
            if (more && slot == Slot::ObjectPropertyList)
                return push(kObjectPropertyListProduction);
            if (more && slot == Slot::DataPropertyList) return push(kDataPropertyListProduction);
            break;
        case TokenType::FullIri:
        case TokenType::PrefixedName:
            if (more && takesIri(slot)) {
                const IriCache::EntryId entry = resolveIri(token);
                if (entry == IriCache::kAbsent) return false;
                return add(termForIri(slot, entry));
            }
            break;
        case TokenType::BlankNode:
            if (more && (slot == Slot::Individual || slot == Slot::AnnotationSubject ||
                         slot == Slot::AnnotationValue)) {
                if (!isBlankNodeLabel(token.text))
                    return fail(token.offset,
                                "invalid anonymous individual " + quotedForMessage(token.raw));
                blankNodeLabel_.assign(blankNodePrefix_).append(token.text);
                return add(store_.anonymousIndividual(blankNodeLabel_));
            }
            break;
        case TokenType::QuotedString:
            if (more && (slot == Slot::Literal || slot == Slot::AnnotationValue)) {
                TermId literal = kNoTerm;
                if (!readLiteral(token, literal)) return false;
                return add(literal);
            }
            break;
        case TokenType::Integer:
            if (more && slot == Slot::Cardinality) {
                std::uint64_t n = 0;
                if (!parseCardinality(token, n)) return false;
                // The number waits on its own stack until close, since operands_ holds term ids;
                // it still fills a slot.
                cardinalities_.push_back(n);
                ++frames_.back().filled;
                return true;
            }
            break;
        default:
            break;
        }
        return unexpected(token, constructExpectation(f, p), p.name);
    }

    static std::string constructExpectation(const Frame& f, const Production& p) {
        const bool more = canTakeMore(f, p);
        const bool close = canClose(f, p);
        std::string out = "expected ";
        if (more) out += describeSlot(nextSlot(f, p));
        if (more && close) out += " or ";
        if (close) {
            out += "')' to close ";
        } else {
            out += " in ";
        }
        out += p.name;
        return out;
    }

    // The slots refused here need other tokens: a quoted string, a number, a '(' or, for Entity, a
    // nested construct.
    static bool takesIri(Slot slot) {
        switch (slot) {
        case Slot::Literal:
        case Slot::Entity:
        case Slot::Cardinality:
        case Slot::ObjectPropertyList:
        case Slot::DataPropertyList:
            return false;
        default:
            return true;
        }
    }

    /// The kind of term an IRI stands for at `slot`: the entity its position makes it, or a
    /// bare IRI (also where the kind of entity is known only when the construct closes).
    static TermKind termKindAt(Slot slot) {
        switch (slot) {
        case Slot::ClassExpression:
        case Slot::Class:
            return TermKind::Class;
        case Slot::ObjectPropertyExpression:
        case Slot::SubObjectProperty:
        case Slot::ObjectProperty:
            return TermKind::ObjectProperty;
        case Slot::DataProperty:
            return TermKind::DataProperty;
        case Slot::AnnotationProperty:
            return TermKind::AnnotationProperty;
        case Slot::DataRange:
        case Slot::Datatype:
            return TermKind::Datatype;
        case Slot::Individual:
        case Slot::NamedIndividual:
            return TermKind::NamedIndividual;
        default:
            return TermKind::IRI;
        }
    }

    /// The entity or bare IRI, pending when new to this document: the cache remembers
    /// pending terms until `addQueued` puts in the built ones.
    TermId termForIri(Slot slot, IriCache::EntryId entry) {
        return iris_.term(entry, termKindAt(slot), [&](TermKind kind, OWLIRI iri) {
            // Noted so that addQueued can swap this cached pending id for the built one.
            pendingEntries_.push_back(entry);
            return store_.makePending(kind, iri);
        });
    }

    TermKind kindOf(TermId term) const {
        return TermStore::isPending(term) ? store_.pendingKind(term) : store_.kind(term);
    }

    OWLIRI iriOf(TermId term) const {
        return TermStore::isPending(term) ? store_.pendingIriOf(term) : store_.iriOf(term);
    }

    /// Reads `(` after the keyword of construct `id` and opens it.
    bool open(ProductionId id) {
        if (!expectOpenParen(production(id).name)) return false;
        return push(id);
    }

    bool push(ProductionId id) {
        // The base is the present stack height: with 5 operands waiting, the frame gets base 5,
        // and close cuts the stack back to 5 before its term is pushed.
        frames_.push_back(Frame{static_cast<std::uint32_t>(operands_.size()), 0, 0, id, false});
        return true;
    }

    /// Adds a finished operand to the innermost open construct.
    bool add(TermId term) {
        operands_.push_back(term);
        ++frames_.back().filled;
        return true;
    }

    /// Closes the innermost construct: builds its term and hands it on.
    bool close() {
        // A copy, since the frame is popped before its operands are used; deliver then sees the
        // enclosing frame at the top.
        const Frame f = frames_.back();
        frames_.pop_back();
        const Production& p = production(f.production);
        // With two annotations a1 a2 and operands x y, the rotation below turns the stack tail a1
        // a2 x y into x y a1 a2.
        auto base = static_cast<std::ptrdiff_t>(f.operandBase);
        // Annotations were read first; the term store wants them last.
        if (f.annotations > 0)
            std::rotate(operands_.begin() + base, operands_.begin() + base + f.annotations,
                        operands_.end());
        std::uint64_t value = 0;
        switch (p.assembly) {
        case Assembly::Plain:
            break;
        case Assembly::Entity: {
            // Such a construct only names an entity, so its one operand is passed on as it is,
            // with no structure built around it.
            TermId entity = operands_[f.operandBase];
            operands_.resize(f.operandBase);
            deliver(entity, p.category);
            return true;
        }
        case Assembly::ObjectCardinality:
        case Assembly::DataCardinality:
            // Inner restrictions close before outer ones, so the number on top belongs to this
            // construct.
            value = cardinalities_.back();
            cardinalities_.pop_back();
            // filled counts the number, the property and the filler. A value of 2 means the filler
            // was left out, so the widest one is supplied: ObjectMinCardinality(3 p) becomes value
            // 3 with operands p and the Thing class.
            if (f.filled == 2)
                operands_.push_back(p.assembly == Assembly::ObjectCardinality
                                        ? TermStore::kThingClass
                                        : store_.entity(TermKind::Datatype, rdfsLiteral_));
            break;
        case Assembly::DataQuantifier: {
            // Which IRI is the range is known only at the ')': it is the last one. In
            // DataSomeValuesFrom(p q D), p and q become data properties and D a datatype; a last
            // operand that is already a data range construct stays as it is.
            const std::size_t last = operands_.size() - 1;
            for (std::size_t i = f.operandBase; i < last; ++i)
                operands_[i] = store_.makePending(TermKind::DataProperty, iriOf(operands_[i]));
            if (kindOf(operands_[last]) == TermKind::IRI)
                operands_[last] = store_.makePending(TermKind::Datatype, iriOf(operands_[last]));
            break;
        }
        case Assembly::DatatypeRestriction: {
            // Folds each facet and value pair into one operand, in place: D f1 v1 f2 v2 becomes D
            // r1 r2, shrinking five entries to three. out never overtakes i, so no pair is
            // overwritten before it is read.
            std::size_t out = f.operandBase + 1;
            for (std::size_t i = out; i + 1 < operands_.size(); i += 2) {
                const TermId literal = operands_[i + 1];
                operands_[out++] =
                    store_.make(TermKind::FacetRestriction, std::span<const TermId>(&literal, 1),
                                iriOf(operands_[i]).index());
            }
            operands_.resize(out);
            break;
        }
        }
        // The span points into operands_, so nothing may be pushed there until makePending has
        // returned.
        std::span<const TermId> operands(operands_.data() + f.operandBase,
                                         operands_.size() - f.operandBase);
        const TermId term = store_.makePending(p.kind, operands, value, f.annotations);
        operands_.resize(f.operandBase);
        deliver(term, p.category);
        return true;
    }

    void deliver(TermId term, Category category) {
        if (category == Category::Axiom) {
            // A full batch is built at the end of an axiom. One opened by onOntologyToken leaves
            // operands_ empty when it closes, so no pending id waits there while addQueued
            // replaces those in the cache.
            ontology_.queueAxiom(term);
            if (store_.pendingCount() >= TermStore::kPendingBatch) addQueued();
            return;
        }
        if (frames_.empty()) {
            // Only annotations stand directly in the ontology.
            addQueued();
            ontology_.addOntologyAnnotation(store_.resolution(term));
            return;
        }
        Frame& parent = frames_.back();
        operands_.push_back(term);
        if (category == Category::Annotation) {
            // Counted apart from filled, so annotations do not shift the slots of the production.
            ++parent.annotations;
            return;
        }
        ++parent.filled;
        // A range written as a construct can only be the last operand, which canTakeMore enforces
        // through this flag. A plain IRI does not set it, as it may still prove to be a property.
        if (category == Category::DataRange &&
            production(parent.production).assembly == Assembly::DataQuantifier)
            parent.rangeSeen = true;
    }

    /// Builds the pending structures and adds the queued axioms to the ontology, in the
    /// order read.
    void addQueued() {
        // This has to come first: resolution can map a pending id only after its structure is
        // built.
        ontology_.addQueuedAxioms();
        for (IriCache::EntryId entry : pendingEntries_)
            iris_.replaceTerms(entry, [&](TermId term) { return store_.resolution(term); });
        pendingEntries_.clear();
    }

    // --- Leaves -----------------------------------------------------------------------------

    /// The cache entry of the IRI a full or abbreviated IRI token stands for; kAbsent after
    /// an error.
    IriCache::EntryId resolveIri(const Token& token) {
        // The key is the spelling, so an abbreviated and a full form of one IRI get an entry each.
        // Prefixes are all declared before the first lookup, so a cached spelling keeps its
        // meaning.
        const IriCache::EntryId known = iris_.find(token.raw);
        if (known != IriCache::kAbsent) return known;
        std::optional<OWLIRI> iri;
        if (token.type == TokenType::FullIri) {
            iri = OWLIRI::create(token.text);
        } else {
            // For "ex:a" the colon is at 2, giving prefix "ex" and local name "a", which is
            // appended to the declared IRI in expanded_.
            const std::size_t colon = token.raw.find(':');
            const std::string_view prefix = token.raw.substr(0, colon);
            if (!isPrefixName(prefix)) {
                fail(token.offset, "invalid prefix name in " + quotedForMessage(token.raw));
                return IriCache::kAbsent;
            }
            const std::string* namespaceIri = prefixes_.find(prefix);
            if (namespaceIri == nullptr) {
                fail(token.offset,
                     "unknown prefix " + quotedForMessage(token.raw.substr(0, colon + 1)));
                return IriCache::kAbsent;
            }
            expanded_.assign(*namespaceIri);
            if (!appendLocalName(token.raw.substr(colon + 1), expanded_)) {
                fail(token.offset,
                     "invalid local name in abbreviated IRI " + quotedForMessage(token.raw));
                return IriCache::kAbsent;
            }
            iri = OWLIRI::create(expanded_);
        }
        return iris_.insert(token.raw, *iri);
    }

    /// A literal: the quoted string `token`, then `^^datatype` or `@language` if present.
    bool readLiteral(const Token& token, TermId& literal) {
        std::string_view lexicalForm = token.text;
        // Without escapes the token's text is used directly; with them, it is copied into
        // lexicalForm_ less the escaping backslashes, so a\"b ends up as a"b.
        if (token.hasEscapes) {
            lexicalForm_.clear();
            for (std::size_t i = 0; i < token.text.size(); ++i) {
                if (token.text[i] == '\\') ++i; // the lexer let only \" and \\ through
                lexicalForm_ += token.text[i];
            }
            lexicalForm = lexicalForm_;
        }
        const Token& after = lexer_.peek();
        if (after.type == TokenType::DoubleCaret) {
            lexer_.next();
            Token datatype = lexer_.next();
            if (datatype.type != TokenType::FullIri && datatype.type != TokenType::PrefixedName)
                return unexpected(datatype, "expected a datatype IRI after '^^'",
                                  production(frames_.back().production).name);
            const IriCache::EntryId entry = resolveIri(datatype);
            if (entry == IriCache::kAbsent) return false;
            literal = store_.literal(lexicalForm, iris_.iri(entry));
        } else if (after.type == TokenType::LanguageTag) {
            Token tag = lexer_.next();
            literal = store_.literal(lexicalForm, rdfLangString_, tag.text);
        } else {
            // OWL 2 gives a quoted string with neither suffix the datatype xsd:string.
            literal = store_.literal(lexicalForm, xsdString_);
        }
        return true;
    }

    bool parseCardinality(const Token& token, std::uint64_t& n) {
        constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
        n = 0;
        for (char c : token.text) {
            const auto digit = static_cast<std::uint64_t>(c - '0');
            // Checks before multiplying, as unsigned overflow would wrap silently. With n at
            // 1844674407370955161 a digit 5 passes and reaches the 64-bit maximum, while 6 lowers
            // the bound to 1844674407370955160 and fails.
            if (n > (kMax - digit) / 10)
                return fail(token.offset, "cardinality " + quotedForMessage(token.text) +
                                              " does not fit in 64 bits");
            n = n * 10 + digit;
        }
        return true;
    }

    // --- Punctuation and errors -------------------------------------------------------------

    bool expectOpenParen(std::string_view construct) {
        Token token = lexer_.next();
        if (token.type == TokenType::OpenParen) return true;
        return unexpected(token, "expected '(' after " + std::string(construct), {});
    }

    bool expectCloseParen(std::string_view construct) {
        Token token = lexer_.next();
        if (token.type == TokenType::CloseParen) return true;
        return unexpected(token, "expected ')' to close " + std::string(construct), construct);
    }

    /// Fails on `token`, which is not what `expectation` says. `construct` names the innermost
    /// open construct, for the end of the file.
    bool unexpected(const Token& token, const std::string& expectation,
                    std::string_view construct) {
        // For an invalid token, text holds the lexer's own message, which is reported in place of
        // the expectation.
        if (token.type == TokenType::Invalid) return fail(token.offset, std::string(token.text));
        if (token.type == TokenType::EndOfFile) {
            if (!construct.empty())
                return fail(token.offset,
                            "unexpected end of file inside " + std::string(construct));
            return fail(token.offset, expectation + ", found the end of the file");
        }
        return fail(token.offset, expectation + ", found " + quotedForMessage(token.raw));
    }

    // SWRL rules are written by common editors but are no part of the OWL 2 grammar and carry
    // nothing the reasoner reads: the whole rule is passed over, with a warning.
    bool skipRule(const Token& keyword) {
        if (!expectOpenParen("DLSafeRule")) return false;
        // depth starts at 1 for the '(' just read. DLSafeRule(Body(a) Head(b)) takes it to 2, 1,
        // 2, 1 and 0. A parenthesis within a quoted string is part of that token and is not
        // counted.
        for (std::size_t depth = 1; depth > 0;) {
            Token token = lexer_.next();
            if (token.type == TokenType::OpenParen) ++depth;
            if (token.type == TokenType::CloseParen) --depth;
            if (token.type == TokenType::EndOfFile)
                return fail(token.offset, "unexpected end of file inside DLSafeRule");
            if (token.type == TokenType::Invalid) return fail(token.offset, std::string(token.text));
        }
        // Null means the caller wants no warnings; the rule is skipped either way.
        if (warnings_ != nullptr) {
            SourcePosition at = sourcePositionAt(text_, keyword.offset);
            warnings_->push_back(std::string(fileName_) + ":" + std::to_string(at.line) + ":" +
                                 std::to_string(at.column) + ": SWRL rule (DLSafeRule) skipped");
        }
        return true;
    }

    // The result is false in every case, so that callers can return it directly. resolveIri
    // ignores it and returns kAbsent instead.
    bool fail(std::size_t offset, std::string message) {
        SourcePosition at = sourcePositionAt(text_, offset);
        error_ = LoadError{std::string(fileName_), at.line, at.column, std::move(message)};
        return false;
    }

    // Views of the caller's text and name, which must outlive the reader; text_ is also needed in
    // full to locate errors.
    std::string_view text_;
    std::string_view fileName_;
    OWLOntology& ontology_;
    std::vector<std::string>* warnings_;
    // A reference, so the caller's function has to outlive the reader; it may be empty, which run
    // tests before calling.
    const std::function<void(std::size_t)>& passed_;
    static constexpr std::size_t kReportInterval = std::size_t{1} << 22;
    std::size_t nextReport_ = kReportInterval;
    // Smaller documents let the store grow as it fills: it costs them little.
    static constexpr std::size_t kEstimateMinimum = std::size_t{4} << 20;
    static constexpr std::size_t kEstimateFraction = 16; // of the text read before estimating
    std::size_t estimateAt_ = std::numeric_limits<std::size_t>::max();
    TermStore& store_;
    // Members are initialised in the order declared, so store_ has to stay above these two, which
    // read it.
    const std::size_t structuresBefore_ = store_.size();
    const std::size_t operandsBefore_ = store_.operandCount();
    Lexer lexer_;
    PrefixMap prefixes_;
    IriCache iris_;
    Phase phase_ = Phase::Prefixes;
    std::vector<Frame> frames_;
    std::vector<TermId> operands_;
    std::vector<std::uint64_t> cardinalities_; ///< of the open cardinality restrictions
    std::vector<IriCache::EntryId> pendingEntries_; ///< cache entries holding pending terms
    std::string expanded_;                     ///< an abbreviated IRI, expanded
    std::string lexicalForm_;                  ///< a lexical form, unescaped
    std::string blankNodePrefix_;              ///< keeps this document's blank nodes apart
    std::string blankNodeLabel_;
    OWLIRI xsdString_;
    OWLIRI rdfLangString_;
    OWLIRI rdfsLiteral_;
    std::optional<LoadError> error_;
};

} // namespace

// The result is empty on success and holds the error otherwise. warnings may be null and passed
// may be empty.
std::optional<LoadError> parseFunctionalSyntax(std::string_view text, std::string_view fileName,
                                               OWLOntology& ontology,
                                               std::vector<std::string>* warnings,
                                               const std::function<void(std::size_t)>& passed) {
    return Reader(text, fileName, ontology, warnings, passed).run();
}

} // namespace dozuv
