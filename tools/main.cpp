#include "model/Version.h"
#include "ontology/OWLOntologyManager.h"

#include <iostream>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: dozuv stats FILE\n";
        return 1;
    }
    auto manager = dozuv::OWLOntologyManager::create();
    auto result = manager->loadOntologyFromDocument(argv[2]);
    if (!result) {
        std::cerr << "error: " << result.error->toString() << "\n";
        return 2;
    }
    std::cout << result.ontology->axiomCount() << "\n";
}
