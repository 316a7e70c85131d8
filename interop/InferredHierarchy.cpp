#include "InferredHierarchy.h"

#include "model/description/TextOrder.h"
#include "model/ids/WellKnownIds.h"

#include <algorithm>
#include <array>
#include <span>
#include <unordered_set>

namespace dozuv {
namespace {

/// The nodes of the taxonomy's graph, each once, reached from `top` through the successor
/// links, in the order first met.
std::vector<const Node*> liveNodesOf(const Taxonomy& taxonomy) {
    std::vector<const Node*> nodes{&taxonomy.top()};
    std::unordered_set<const Node*> seen{&taxonomy.top()};
    for (std::size_t next = 0; next < nodes.size(); ++next) {
        if (!nodes[next]->successors()) continue;
        nodes[next]->successors()->forEach([&](IriId, Node* const& successor) {
            if (seen.insert(successor).second) nodes.push_back(successor);
        });
    }
    if (seen.insert(&taxonomy.bottom()).second) nodes.push_back(&taxonomy.bottom());
    return nodes;
}

/// The classes `node` stands for: its name and its equivalents, in that order.
std::vector<IriId> classIdsOf(const Node& node) {
    std::vector<IriId> out{node.name()};
    if (node.equivalents()) node.equivalents()->forEach([&](IriId id) { out.push_back(id); });
    return out;
}

std::string_view textOf(IriId id) {
    return OWLIRI::fromId(id).string();
}

/// The first of `ids` whose IRI is smallest in text order.
IriId smallestIdInTextOrder(const std::vector<IriId>& ids) {
    return *std::min_element(ids.begin(), ids.end(),
                             [](IriId a, IriId b) { return textLess(textOf(a), textOf(b)); });
}

/// The text of an axiom after its opening "Keyword(<": its classes' IRIs joined by "> <", then
/// ">)", read a piece at a time so that two axioms compare without being written out.
class AxiomTail {
public:
    explicit AxiomTail(std::span<const IriId> classes) : classes_(classes) {}

    /// The next non-empty piece of the text; empty at its end.
    std::string_view next() {
        while (piece_ < 2 * classes_.size()) {
            const std::size_t piece = piece_++;
            const std::string_view text = piece % 2 == 0 ? textOf(classes_[piece / 2])
                                          : piece_ < 2 * classes_.size() ? "> <"
                                                                         : ">)";
            if (!text.empty()) return text;
        }
        return {};
    }

private:
    std::span<const IriId> classes_;
    std::size_t piece_ = 0;
};

/// True when the axiom over `a` sorts before the one over `b` (same keyword) in byte order.
bool axiomLess(std::span<const IriId> a, std::span<const IriId> b) {
    AxiomTail tailA(a);
    AxiomTail tailB(b);
    std::string_view x = tailA.next();
    std::string_view y = tailB.next();
    while (!x.empty() && !y.empty()) {
        const std::size_t common = std::min(x.size(), y.size());
        if (const int order = x.substr(0, common).compare(y.substr(0, common)); order != 0)
            return order < 0;
        x.remove_prefix(common);
        y.remove_prefix(common);
        if (x.empty()) x = tailA.next();
        if (y.empty()) y = tailB.next();
    }
    return x.empty() && !y.empty();
}

void writeAxiom(std::ostream& out, std::string_view keyword, std::span<const IriId> classes) {
    out << keyword << '(';
    for (std::size_t i = 0; i < classes.size(); ++i)
        out << (i == 0 ? "<" : " <") << textOf(classes[i]) << '>';
    out << ")\n";
}

/// `text` as a JSON string, as the whole document's dump writes it.
std::string jsonString(std::string_view text) {
    return nlohmann::ordered_json(std::string(text))
        .dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

/// Writes `ids` as a JSON array of IRI texts whose closing bracket is `indent` spaces in.
void writeIriArray(std::ostream& out, std::span<const IriId> ids, std::size_t indent) {
    if (ids.empty()) {
        out << "[]";
        return;
    }
    const std::string inner(indent + 2, ' ');
    out << '[';
    for (std::size_t i = 0; i < ids.size(); ++i)
        out << (i == 0 ? "\n" : ",\n") << inner << jsonString(textOf(ids[i]));
    out << '\n' << std::string(indent, ' ') << ']';
}

/// Writes `items` as a JSON array of arrays of IRI texts, one level in.
template <typename Items> void writeIriArrays(std::ostream& out, const Items& items) {
    if (items.empty()) {
        out << "[]";
        return;
    }
    out << '[';
    for (std::size_t i = 0; i < items.size(); ++i) {
        out << (i == 0 ? "\n" : ",\n") << "    ";
        writeIriArray(out, items[i], 4);
    }
    out << "\n  ]";
}

bool textLessById(IriId a, IriId b) {
    return textOf(a) < textOf(b);
}

/// True when the IRI texts of `a` come before those of `b` (byte order, element by element).
bool textsLess(std::span<const IriId> a, std::span<const IriId> b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), textLessById);
}

/// What the hierarchy reads off the taxonomy, as class ids: each group of equivalents
/// sorted (byte order) without repeats; the lists in the order met, not sorted, with repeats.
struct HierarchyIds {
    std::size_t classes = 0;
    std::vector<std::array<IriId, 2>> subClassOf;
    std::vector<std::vector<IriId>> equivalentClasses;
    std::vector<IriId> unsatisfiable;
};

HierarchyIds hierarchyIdsOf(const KBWrapper& kb) {
    const Taxonomy& taxonomy = kb.taxonomy();
    HierarchyIds ids;
    kb.ontology().forEach([&](IriId cls, Entry* const&) {
        if (cls == thing || cls == nothing) return;
        ++ids.classes;
        const Node* node = taxonomy.node(cls);
        if (node == nullptr || node == &taxonomy.bottom() || !node->predecessors()) return;
        node->predecessors()->forEach([&](IriId, Node* const& parent) {
            ids.subClassOf.push_back({cls, smallestIdInTextOrder(classIdsOf(*parent))});
        });
    });
    for (const Node* node : liveNodesOf(taxonomy)) {
        std::vector<IriId> group = classIdsOf(*node);
        if (group.size() < 2) continue;
        std::sort(group.begin(), group.end(), textLessById);
        group.erase(std::unique(group.begin(), group.end()), group.end());
        ids.equivalentClasses.push_back(std::move(group));
    }
    if (taxonomy.bottom().equivalents())
        taxonomy.bottom().equivalents()->forEach(
            [&](IriId id) { ids.unsatisfiable.push_back(id); });
    return ids;
}

} // namespace

InferredHierarchy inferredHierarchyOf(const KBWrapper& kb) {
    const HierarchyIds ids = hierarchyIdsOf(kb);
    InferredHierarchy hierarchy;
    hierarchy.classes = ids.classes;
    for (const auto& [sub, super] : ids.subClassOf)
        hierarchy.subClassOf.emplace_back(textOf(sub), textOf(super));
    std::sort(hierarchy.subClassOf.begin(), hierarchy.subClassOf.end());
    hierarchy.subClassOf.erase(
        std::unique(hierarchy.subClassOf.begin(), hierarchy.subClassOf.end()),
        hierarchy.subClassOf.end());

    for (const std::vector<IriId>& group : ids.equivalentClasses) {
        std::vector<std::string>& texts = hierarchy.equivalentClasses.emplace_back();
        for (IriId id : group)
            texts.emplace_back(textOf(id));
    }
    std::sort(hierarchy.equivalentClasses.begin(), hierarchy.equivalentClasses.end());

    for (IriId id : ids.unsatisfiable)
        hierarchy.unsatisfiable.emplace_back(textOf(id));
    std::sort(hierarchy.unsatisfiable.begin(), hierarchy.unsatisfiable.end());
    return hierarchy;
}

std::string functionalSyntaxOf(const InferredHierarchy& hierarchy) {
    std::vector<std::string> axioms;
    axioms.reserve(hierarchy.subClassOf.size() + hierarchy.equivalentClasses.size());
    for (const auto& [sub, super] : hierarchy.subClassOf)
        axioms.push_back("SubClassOf(<" + sub + "> <" + super + ">)");
    for (const std::vector<std::string>& group : hierarchy.equivalentClasses) {
        std::string axiom = "EquivalentClasses(";
        for (std::size_t i = 0; i < group.size(); ++i)
            axiom += (i == 0 ? "<" : " <") + group[i] + ">";
        axioms.push_back(axiom + ")");
    }
    std::sort(axioms.begin(), axioms.end());
    std::string document = "Ontology(\n";
    for (const std::string& axiom : axioms)
        document += axiom + "\n";
    return document + ")\n";
}

void writeFunctionalSyntax(const KBWrapper& kb, std::ostream& out) {
    HierarchyIds ids = hierarchyIdsOf(kb);
    // Every "EquivalentClasses(" line sorts before every "SubClassOf(" line; within a keyword
    // the lines sort by what follows it.
    std::sort(
        ids.equivalentClasses.begin(), ids.equivalentClasses.end(),
        [](const std::vector<IriId>& a, const std::vector<IriId>& b) { return axiomLess(a, b); });
    std::sort(ids.subClassOf.begin(), ids.subClassOf.end(),
              [](const std::array<IriId, 2>& a, const std::array<IriId, 2>& b) {
                  return axiomLess(a, b);
              });
    out << "Ontology(\n";
    for (const std::vector<IriId>& group : ids.equivalentClasses)
        writeAxiom(out, "EquivalentClasses", group);
    for (std::size_t i = 0; i < ids.subClassOf.size(); ++i)
        if (i == 0 || ids.subClassOf[i] != ids.subClassOf[i - 1])
            writeAxiom(out, "SubClassOf", ids.subClassOf[i]);
    out << ")\n";
}

nlohmann::ordered_json jsonOf(const InferredHierarchy& hierarchy) {
    nlohmann::ordered_json json;
    json["classes"] = hierarchy.classes;
    json["consistent"] = hierarchy.unsatisfiable.empty();
    json["subClassOf"] = nlohmann::ordered_json::array();
    for (const auto& [sub, super] : hierarchy.subClassOf)
        json["subClassOf"].push_back(nlohmann::ordered_json::array({sub, super}));
    json["equivalentClasses"] = hierarchy.equivalentClasses;
    json["unsatisfiable"] = hierarchy.unsatisfiable;
    return json;
}

void writeJson(const KBWrapper& kb, const nlohmann::ordered_json& leading, std::ostream& out) {
    HierarchyIds ids = hierarchyIdsOf(kb);
    // The orders of inferredHierarchyOf: pairs and groups compared element by element.
    std::sort(ids.subClassOf.begin(), ids.subClassOf.end(),
              [](const std::array<IriId, 2>& a, const std::array<IriId, 2>& b) {
                  return textsLess(a, b);
              });
    ids.subClassOf.erase(std::unique(ids.subClassOf.begin(), ids.subClassOf.end()),
                         ids.subClassOf.end());
    std::sort(
        ids.equivalentClasses.begin(), ids.equivalentClasses.end(),
        [](const std::vector<IriId>& a, const std::vector<IriId>& b) { return textsLess(a, b); });
    std::sort(ids.unsatisfiable.begin(), ids.unsatisfiable.end(), textLessById);

    out << "{\n";
    for (const auto& [name, value] : leading.items()) {
        // A member's value one level in: every line after its first gains two spaces.
        std::string text =
            value.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
        for (std::size_t at = text.find('\n'); at != std::string::npos;
             at = text.find('\n', at + 3))
            text.insert(at + 1, "  ");
        out << "  " << jsonString(name) << ": " << text << ",\n";
    }
    out << "  \"classes\": " << ids.classes << ",\n";
    out << "  \"consistent\": " << (ids.unsatisfiable.empty() ? "true" : "false") << ",\n";
    out << "  \"subClassOf\": ";
    writeIriArrays(out, ids.subClassOf);
    out << ",\n  \"equivalentClasses\": ";
    writeIriArrays(out, ids.equivalentClasses);
    out << ",\n  \"unsatisfiable\": ";
    writeIriArray(out, ids.unsatisfiable, 2);
    out << "\n}";
}

} // namespace dozuv
