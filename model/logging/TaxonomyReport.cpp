// The taxonomy report: the classified hierarchy as indented lines, each node under each of its
// direct superclasses. Hierarchies can be very deep, so the walk keeps its own stack.

#include "model/knowledgebase/KBWrapper.h"
#include "model/logging/Logger.h"
#include "model/description/TextOrder.h"
#include "model/ids/WellKnownIds.h"

#include <algorithm>
#include <vector>

namespace dozuv {

void Logger::log(KBWrapper& kb) {
    if (!kb.state().isClassified) kb.computeTaxonomy(false);
    std::unordered_map<std::int64_t, std::string> cache;
    log(kb.taxonomy().top(), cache);
}

void Logger::log(const Node& start, std::unordered_map<std::int64_t, std::string>& cache) {
    auto textOf = [&](const Node& n) -> const std::string& {
        auto it = cache.find(n.name());
        if (it == cache.end()) it = cache.emplace(n.name(), n.description()).first;
        return it->second;
    };
    struct Frame {
        std::vector<const Node*> children; // sorted by text
        std::size_t next = 0;
    };
    const int base = indentLevel_;
    std::vector<Frame> stack;
    auto print = [&](const Node& n) {
        if (n.name() == nothing) return;
        indentLevel_ = base + static_cast<int>(stack.size());
        logText(textOf(n));
        Frame frame;
        if (n.successors()) {
            n.successors()->forEach([&](std::int64_t, Node* s) { frame.children.push_back(s); });
            std::stable_sort(frame.children.begin(), frame.children.end(),
                             [&](const Node* a, const Node* b) { return textLess(textOf(*a), textOf(*b)); });
        }
        stack.push_back(std::move(frame));
    };
    print(start);
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next == top.children.size()) {
            stack.pop_back();
            continue;
        }
        print(*top.children[top.next++]);
    }
    indentLevel_ = base;
}

} // namespace dozuv
