#include "ResourceRanking.h"

#include "MatchmakingJson.h"
#include "model/description/TextOrder.h"
#include "model/logging/Logger.h"

#include <algorithm>
#include <array>
#include <iostream>
#include <string>

namespace dozuv {

std::vector<RankedResource> rankResources(DozuvIdavovid& reasoner, const Item& request,
                                          const std::function<void()>& ranked) {
    std::vector<RankedResource> ranking;
    ranking.reserve(reasoner.resourceIndividuals().size());
    reasoner.resourceIndividuals().forEach([&](IriId, const ItemPtr& resource) {
        RankedResource entry;
        entry.resource = resource;
        entry.compatible = reasoner.compatibility(resource->iri(), request.iri()).value_or(false);
        if (entry.compatible) {
            entry.abduction = *reasoner.abduction(resource->iri(), request.iri());
        } else {
            entry.contraction = reasoner.contraction(resource->iri(), request.iri());
            entry.abduction = resource->semanticDescription().abduce(entry.contraction->keep);
        }
        ranking.push_back(std::move(entry));
        if (ranked) ranked();
    });
    auto key = [](const RankedResource& r) {
        return std::array<double, 3>{r.compatible ? 0.0 : 1.0,
                                     r.contraction ? r.contraction->penalty : 0.0,
                                     r.abduction.penalty};
    };
    std::sort(ranking.begin(), ranking.end(),
              [&](const RankedResource& a, const RankedResource& b) {
                  const auto ka = key(a);
                  const auto kb = key(b);
                  if (ka != kb) return ka < kb;
                  return textLess(a.resource->iri().string(), b.resource->iri().string());
              });
    return ranking;
}

namespace {

/// Columns of the ranking table; the last one is left unpadded.
constexpr std::size_t kColumns = 6;
using Row = std::array<std::string, kColumns>;

/// Screen columns of UTF-8 text, one per code point.
std::size_t widthOf(const std::string& text) {
    std::size_t width = 0;
    for (char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++width;
    return width;
}

} // namespace

std::string rankingTableOf(const std::vector<RankedResource>& ranking) {
    std::vector<Row> rows;
    rows.push_back({"rank", "resource", "compatible", "contraction", "abduction", "explanation"});
    for (std::size_t i = 0; i < ranking.size(); ++i) {
        const RankedResource& r = ranking[i];
        std::string explanation;
        if (r.contraction) explanation = "give up: " + r.contraction->giveUp.description() + "; ";
        explanation += "hypothesis: " + r.abduction.hypotesis.description();
        rows.push_back({std::to_string(i + 1), std::string(r.resource->iri().string()),
                        r.compatible ? "yes" : "no",
                        r.contraction ? Logger::format(r.contraction->penalty) : "-",
                        Logger::format(r.abduction.penalty), explanation});
    }
    // Numbers are right-aligned, texts left-aligned.
    constexpr std::array<bool, kColumns> rightAligned{true, false, false, true, true, false};
    std::array<std::size_t, kColumns> widths{};
    for (const Row& row : rows)
        for (std::size_t c = 0; c < kColumns; ++c)
            widths[c] = std::max(widths[c], widthOf(row[c]));
    std::string table;
    for (const Row& row : rows) {
        std::string line;
        for (std::size_t c = 0; c < kColumns; ++c) {
            const std::string padding(widths[c] - widthOf(row[c]), ' ');
            if (c > 0) line += "  ";
            if (c + 1 == kColumns) {
                line += row[c];
            } else {
                line += rightAligned[c] ? padding + row[c] : row[c] + padding;
            }
        }
        table += line;
        table += '\n';
    }
    return table;
}

void printRankingTable(const std::vector<RankedResource>& ranking) {
    std::cout << rankingTableOf(ranking);
}

nlohmann::ordered_json jsonOf(const Item& request, const std::vector<RankedResource>& ranking) {
    nlohmann::ordered_json entries = nlohmann::ordered_json::array();
    for (std::size_t i = 0; i < ranking.size(); ++i) {
        const RankedResource& r = ranking[i];
        nlohmann::ordered_json entry;
        entry["rank"] = i + 1;
        entry["resource"] = std::string(r.resource->iri().string());
        entry["compatible"] = r.compatible;
        entry["abduction"] = jsonOf(r.abduction);
        if (r.contraction) entry["contraction"] = jsonOf(*r.contraction);
        entries.push_back(std::move(entry));
    }
    nlohmann::ordered_json json;
    json["request"] = std::string(request.iri().string());
    json["description"] = request.semanticDescription().description();
    json["ranking"] = std::move(entries);
    return json;
}

} // namespace dozuv
