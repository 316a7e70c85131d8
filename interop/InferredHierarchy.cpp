#include "InferredHierarchy.h"

#include "model/description/TextOrder.h"
#include "model/ids/WellKnownIds.h"

#include <algorithm>
#include <unordered_set>

namespace dozuv {
namespace {

/// The IRI texts of the classes `node` stands for: its name and its equivalents.
std::vector<std::string> classesOf(const Node& node) {
    std::vector<std::string> out{std::string(OWLIRI::fromId(node.name()).string())};
    if (node.equivalents())
        node.equivalents()->forEach(
            [&](IriId id) { out.emplace_back(OWLIRI::fromId(id).string()); });
    return out;
}

std::string smallestInTextOrder(const std::vector<std::string>& iris) {
    return *std::min_element(
        iris.begin(), iris.end(),
        [](const std::string& a, const std::string& b) { return textLess(a, b); });
}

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

} // namespace

InferredHierarchy inferredHierarchyOf(const KBWrapper& kb) {
    const Taxonomy& taxonomy = kb.taxonomy();
    const std::vector<const Node*> nodes = liveNodesOf(taxonomy);

    InferredHierarchy hierarchy;
    kb.ontology().forEach([&](IriId cls, Entry* const&) {
        if (cls == thing || cls == nothing) return;
        ++hierarchy.classes;
        const Node* node = taxonomy.node(cls);
        if (node == nullptr || node == &taxonomy.bottom() || !node->predecessors()) return;
        const std::string sub(OWLIRI::fromId(cls).string());
        node->predecessors()->forEach([&](IriId, Node* const& parent) {
            hierarchy.subClassOf.emplace_back(sub, smallestInTextOrder(classesOf(*parent)));
        });
    });
    std::sort(hierarchy.subClassOf.begin(), hierarchy.subClassOf.end());
    hierarchy.subClassOf.erase(
        std::unique(hierarchy.subClassOf.begin(), hierarchy.subClassOf.end()),
        hierarchy.subClassOf.end());

    for (const Node* node : nodes) {
        std::vector<std::string> group = classesOf(*node);
        if (group.size() < 2) continue;
        std::sort(group.begin(), group.end());
        group.erase(std::unique(group.begin(), group.end()), group.end());
        hierarchy.equivalentClasses.push_back(std::move(group));
    }
    std::sort(hierarchy.equivalentClasses.begin(), hierarchy.equivalentClasses.end());

    if (taxonomy.bottom().equivalents())
        taxonomy.bottom().equivalents()->forEach(
            [&](IriId id) { hierarchy.unsatisfiable.emplace_back(OWLIRI::fromId(id).string()); });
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

} // namespace dozuv
