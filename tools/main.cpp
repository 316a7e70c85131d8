/*
 * Builds the command line, parses it and passes control to the chosen subcommand, whose return
 * value becomes the exit code of the process. Parsing fills one options object per subcommand, and
 * only the object of the subcommand that was named is then used. Registration, parsing and
 * dispatch must stay in that order, because parsed() says nothing useful before parse has run.
 */
#include "ClassifyCommand.h"
#include "ConsistencyCommand.h"
#include "DemoCommand.h"
#include "EquivalentsCommand.h"
#include "ExitCode.h"
#include "HugePageHeap.h"
#include "MatchCommand.h"
#include "RankCommand.h"
#include "SatCommand.h"
#include "StatsCommand.h"
#include "SubclassesCommand.h"
#include "SuperclassesCommand.h"
#include "UnsatCommand.h"
#include "model/reasoner/Version.h"

#include <CLI/CLI.hpp>

#include <exception>
#include <string>

namespace {

int run(int argc, char** argv) {
    using namespace dozuv::tool;
    CLI::App app{"dozuv: an OWL reasoner for classification and semantic matchmaking.\n"
                 "Without a subcommand, runs the demo on the bundled marketplace example.",
                 "dozuv"};
    app.set_version_flag("--version", std::string(dozuv::versionString()));
    // Zero is allowed so that a bare call reaches the demo; naming two subcommands is a parse
    // error.
    app.require_subcommand(0, 1);

    // The parser writes into these objects through references taken at registration. They are
    // locals of this function, next to app, so that they are still alive when parse fills them and
    // when the run functions read them.
    OutputOptions demoOptions;
    addDemoCommand(app, demoOptions);
    OntologyFileOptions statsOptions;
    CLI::App& stats = addStatsCommand(app, statsOptions);
    ClassifyOptions classifyOptions;
    CLI::App& classify = addClassifyCommand(app, classifyOptions);
    OntologyFileOptions consistencyOptions;
    CLI::App& consistency = addConsistencyCommand(app, consistencyOptions);
    OntologyFileOptions unsatOptions;
    CLI::App& unsat = addUnsatCommand(app, unsatOptions);
    ClassQueryOptions satOptions;
    CLI::App& sat = addSatCommand(app, satOptions);
    ClassQueryOptions subclassesOptions;
    CLI::App& subclasses = addSubclassesCommand(app, subclassesOptions);
    ClassQueryOptions superclassesOptions;
    CLI::App& superclasses = addSuperclassesCommand(app, superclassesOptions);
    ClassQueryOptions equivalentsOptions;
    CLI::App& equivalents = addEquivalentsCommand(app, equivalentsOptions);
    MatchOptions matchOptions;
    CLI::App& match = addMatchCommand(app, matchOptions);
    RankOptions rankOptions;
    CLI::App& rank = addRankCommand(app, rankOptions);

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // CLI11 also signals --help and --version by throwing a ParseError, so not every error
        // that arrives here is a mistake by the user.
        return reportCommandLineError(app, error);
    }
    // At most one subcommand can have been parsed, so the order of these tests does not matter. A
    // new subcommand needs its own test here, or it would fall through to the demo.
    if (stats.parsed()) return runStatsCommand(statsOptions);
    if (classify.parsed()) return runClassifyCommand(classifyOptions);
    if (consistency.parsed()) return runConsistencyCommand(consistencyOptions);
    if (unsat.parsed()) return runUnsatCommand(unsatOptions);
    if (sat.parsed()) return runSatCommand(satOptions);
    if (subclasses.parsed()) return runSubclassesCommand(subclassesOptions);
    if (superclasses.parsed()) return runSuperclassesCommand(superclassesOptions);
    if (equivalents.parsed()) return runEquivalentsCommand(equivalentsOptions);
    if (match.parsed()) return runMatchCommand(matchOptions);
    if (rank.parsed()) return runRankCommand(rankOptions);
    // Reached when none of the subcommands above was parsed, which is why the demo needs no test
    // of its own.
    return runDemoCommand(demoOptions);
}

} // namespace

// The `dozuv` program: one subcommand per task, each in a file of its own.
int main(int argc, char** argv) {
    // Called before any option is parsed or ontology loaded, and outside the try block, so an
    // exception from it would not be caught below.
    dozuv::tool::restartWithHugePageHeap(argc, argv);
    try {
        return run(argc, argv);
    } catch (const std::exception& error) {
        // The library reports bad input as values; what reaches here is the system failing
        // (memory, output), which is still worth one clear line rather than an abort.
        return dozuv::tool::reportInputError(error.what());
    }
}
