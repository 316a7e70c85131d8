/*
 * Holds the value operations of a description and writes it as text. The five lists are read and
 * extended as they stand, so the tests for owl:Thing and owl:Nothing see only what is listed
 * explicitly. The text form sorts each list by its elements' texts and joins the groups in a fixed
 * order; it recurses through universal restrictions, whose fillers are descriptions themselves.
 */
#include "model/description/SemanticDescription.h"

#include "model/description/ListOperations.h"
#include "model/description/TextOrder.h"
#include "model/ids/WellKnownIds.h"

#include <algorithm>

namespace dozuv {

// The special members are defaulted here because UniversalRole is still incomplete where the
// header declares the class, and the vector of them needs the complete type.
SemanticDescription::SemanticDescription() = default;
SemanticDescription::SemanticDescription(std::vector<AtomicConcept> atomic,
                                         std::vector<AtomicConcept> negated,
                                         std::vector<GreaterThanRole> greaterThan,
                                         std::vector<LessThanRole> lessThan,
                                         std::vector<UniversalRole> universal)
    : atomicConcepts(std::move(atomic)), negatedConcepts(std::move(negated)),
      greaterThanRoles(std::move(greaterThan)), lessThanRoles(std::move(lessThan)),
      universalRoles(std::move(universal)) {}
SemanticDescription::SemanticDescription(const SemanticDescription&) = default;
SemanticDescription::SemanticDescription(SemanticDescription&&) noexcept = default;
SemanticDescription& SemanticDescription::operator=(const SemanticDescription&) = default;
SemanticDescription& SemanticDescription::operator=(SemanticDescription&&) noexcept = default;
SemanticDescription::~SemanticDescription() = default;

// Built on the first call and shared by all callers; copy it to get a description that can be
// changed.
const SemanticDescription& SemanticDescription::thing() {
    static const SemanticDescription instance;
    return instance;
}

const SemanticDescription& SemanticDescription::nothing() {
    static const SemanticDescription instance({AtomicConcept::nothing()}, {}, {}, {}, {});
    return instance;
}

std::ptrdiff_t SemanticDescription::count() const {
    return static_cast<std::ptrdiff_t>(atomicConcepts.size() + negatedConcepts.size() +
                                       greaterThanRoles.size() + lessThanRoles.size() +
                                       universalRoles.size());
}

bool SemanticDescription::isThing() const { return count() == 0; }

bool SemanticDescription::isNothing() const {
    // Only the atomic list counts: [Nothing] beside a negated concept still passes, [A, Nothing]
    // does not. The qualifier is needed because the member function nothing() hides the id here.
    return atomicConcepts.size() == 1 && atomicConcepts.front().iriId() == dozuv::nothing;
}

// Finds only an explicit owl:Nothing at the top level: A together with ¬A still passes, and
// fillers are not looked into.
bool SemanticDescription::isConsistent() const {
    return std::none_of(atomicConcepts.begin(), atomicConcepts.end(),
                        [](const AtomicConcept& c) { return c.iriId() == dozuv::nothing; });
}

void SemanticDescription::addAll(const SemanticDescription& from) {
    appendUnique(atomicConcepts, from.atomicConcepts);
    appendUnique(negatedConcepts, from.negatedConcepts);
    appendUnique(greaterThanRoles, from.greaterThanRoles);
    appendUnique(lessThanRoles, from.lessThanRoles);
    // Inserting a vector's own range into itself is undefined, as growth invalidates the source
    // iterators. Universal restrictions are appended unchecked, so adding a description to itself
    // turns two of them into four.
    if (&from == this) {
        std::vector<UniversalRole> copy = from.universalRoles;
        universalRoles.insert(universalRoles.end(), copy.begin(), copy.end());
    } else {
        universalRoles.insert(universalRoles.end(), from.universalRoles.begin(),
                              from.universalRoles.end());
    }
}

namespace {

template <class T, class Text>
void appendSortedGroup(std::vector<std::string>& out, const std::vector<T>& list, Text text) {
    std::vector<std::string> group;
    group.reserve(list.size());
    for (const T& x : list) group.push_back(text(x));
    // Texts equal in the text order but spelt differently (composed against decomposed) are
    // put in byte order, so that the text form never depends on list order.
    std::sort(group.begin(), group.end(), [](const std::string& a, const std::string& b) {
        // Zero here does not mean equal bytes, hence the second comparison.
        int order = compareText(a, b);
        return order != 0 ? order < 0 : a < b;
    });
    for (std::string& s : group) out.push_back(std::move(s));
}

} // namespace

// Elements that differ only in list order give the same text, since each group is sorted before
// joining.
std::string SemanticDescription::description() const {
    std::ptrdiff_t total = count();
    if (total == 0) return "Thing";
    std::vector<std::string> parts;
    parts.reserve(static_cast<std::size_t>(total));
    appendSortedGroup(parts, atomicConcepts, [](const AtomicConcept& c) { return c.description(); });
    appendSortedGroup(parts, negatedConcepts,
                      [](const AtomicConcept& c) { return "\u00AC" + c.description(); });
    appendSortedGroup(parts, greaterThanRoles, [](const GreaterThanRole& r) { return r.description(); });
    appendSortedGroup(parts, lessThanRoles, [](const LessThanRole& r) { return r.description(); });
    appendSortedGroup(parts, universalRoles, [](const UniversalRole& r) { return r.description(); });
    std::string text;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) text += " \u2227 ";
        text += parts[i];
    }
    // Parentheses keep a nested conjunction together: a filler of B and C reads "∀S.(B ∧ C)", a
    // filler of B alone "∀S.B".
    return total >= 2 ? "(" + text + ")" : text;
}

std::string UniversalRole::description() const {
    std::string out = "\u2200";
    out += localName(name_);
    out += '.';
    // Recurses into the filler, which must not be null; an empty one ends the recursion as
    // "Thing".
    out += filler_->description();
    return out;
}

} // namespace dozuv
