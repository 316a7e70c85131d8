#pragma once

// What the opaque handles of the C interface hold.

#include "dozuv/dozuv.h"
#include "interop/ReasonerSession.h"
#include "interop/ResourceRanking.h"

#include <memory>
#include <string>
#include <vector>

struct dozuv_error {
    dozuv_status status;
    std::string message;
};

struct dozuv_manager {
    std::shared_ptr<dozuv::OWLOntologyManager> manager;
};

struct dozuv_ontology {
    dozuv::LoadedOntology loaded;
};

struct dozuv_reasoner {
    explicit dozuv_reasoner(dozuv::LoadedOntology ontology) : session(std::move(ontology)) {}
    dozuv::ReasonerSession session;
    // The IRIs of the resources and requests, refreshed after each load.
    std::vector<std::string> resources;
    std::vector<std::string> requests;
};

struct dozuv_result {
    dozuv_result_kind kind = DOZUV_RESULT_CLASSES;
    double penalty = 0;
    std::string hypotesis, keep, giveUp, uncovered; ///< set by the kinds that have them
    std::vector<std::string> iris;
    std::vector<std::string> hypotheses, givenUp; ///< texts the ranked entries point into
    std::vector<dozuv_ranked_resource> ranked;
    std::string report;
    std::string json;
};
