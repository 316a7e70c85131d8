"""The Python module against the dozuv program: the same answers, the same JSON and the same
error messages, on the bundled example and on a corpus ontology.

Run by CTest with PYTHONPATH set to the module's folder and DOZUV_TOOL, DOZUV_SOURCE_DIR and
DOZUV_CORPUS_DIR in the environment."""

import json
import os
import pathlib
import re
import subprocess
import unittest

import dozuv

TOOL = os.environ["DOZUV_TOOL"]
SOURCE = pathlib.Path(os.environ["DOZUV_SOURCE_DIR"])
CORPUS = pathlib.Path(os.environ.get("DOZUV_CORPUS_DIR", "/nonexistent"))
OFFERS = str(SOURCE / "examples" / "marketplace.ofn")
REQUESTS = str(SOURCE / "examples" / "marketplace-requests.ofn")
MARKET = "http://example.org/marketplace#"


def tool(*args, check=True):
    """Runs the dozuv program; returns its standard output, or the completed process."""
    done = subprocess.run([TOOL, *args], capture_output=True, text=True)
    if not check:
        return done
    if done.returncode != 0:
        raise AssertionError(f"dozuv {' '.join(args)} failed: {done.stderr}")
    return done.stdout


def tool_error(*args):
    """The message of the program's one-line `error: …`, and its exit code."""
    done = tool(*args, check=False)
    match = re.fullmatch(r"error: (.*)\n", done.stderr)
    if match is None:
        raise AssertionError(f"no one-line error from dozuv {' '.join(args)}: {done.stderr!r}")
    return match.group(1), done.returncode


class MarketplaceTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.reasoner = dozuv.Reasoner(OFFERS, requests=REQUESTS)

    def test_rank_gives_the_programs_order_and_penalties(self):
        expected = json.loads(tool("rank", OFFERS, "--requests", REQUESTS, "--json"))
        self.assertEqual(len(expected["rankings"]), 3)
        for wanted in expected["rankings"]:
            ranking = self.reasoner.rank(wanted["request"])
            got = [(r.rank, r.resource, r.compatible, r.abduction.penalty,
                    r.contraction.penalty if r.contraction else None) for r in ranking]
            want = [(e["rank"], e["resource"], e["compatible"], e["abduction"]["penalty"],
                     e["contraction"]["penalty"] if "contraction" in e else None)
                    for e in wanted["ranking"]]
            self.assertEqual(got, want)
            self.assertEqual(json.loads(ranking.to_json()), wanted)
        table = tool("rank", OFFERS, "--requests", REQUESTS, "--request", "gamer-request")
        self.assertEqual(table.split("\n", 1)[1], self.reasoner.rank("gamer-request").report())

    def test_every_service_answers_as_match_does(self):
        expected = json.loads(tool("match", OFFERS, "--requests", REQUESTS, "--json"))
        self.assertEqual([{"iri": i.iri, "description": i.description}
                          for i in self.reasoner.resources], expected["resources"])
        self.assertEqual([{"iri": i.iri, "description": i.description}
                          for i in self.reasoner.requests], expected["requests"])
        for pair in expected["pairs"]:
            resource, request = pair["resource"], pair["request"]
            self.assertEqual(self.reasoner.compatibility(resource, request), pair["compatible"])
            self.assertEqual(self.reasoner.subsumption(resource, request), pair["subsumed"])
            abduction = self.reasoner.abduction(resource, request)
            self.assertIsInstance(abduction.penalty, float)
            self.assertEqual(json.loads(abduction.to_json()), pair["abduction"])
            self.assertEqual((abduction.hypotesis, abduction.penalty),
                             (pair["abduction"]["hypotesis"], pair["abduction"]["penalty"]))
            contraction = self.reasoner.contraction(resource, request)
            self.assertEqual((contraction.keep, contraction.give_up, contraction.penalty),
                             (pair["contraction"]["keep"], pair["contraction"]["giveUp"],
                              pair["contraction"]["penalty"]))
        for wanted in expected["compositions"]:
            composition = self.reasoner.composition(wanted["request"])
            self.assertEqual(json.loads(composition.to_json()), wanted)
            self.assertEqual(composition.covered, wanted["covered"])

    def test_reports_are_the_librarys(self):
        abduction = self.reasoner.abduction("workstation-new", "studio-request")
        self.assertEqual(abduction.report(),
                         f"Hypotesis: {abduction.hypotesis}\nPenalty: 4.00\n")
        composition = self.reasoner.composition("studio-request")
        self.assertTrue(composition.report().startswith("Covered: " + MARKET))

    def test_names_as_on_the_command_line(self):
        for resource in ("workstation-new", ":workstation-new", MARKET + "workstation-new",
                         f"<{MARKET}workstation-new>"):
            self.assertTrue(self.reasoner.compatibility(resource, "studio-request"), resource)

    def test_class_queries_answer_as_the_program(self):
        for args in (("superclasses", "BargainLaptop"), ("superclasses", "BargainLaptop", "--direct"),
                     ("subclasses", "owl:Thing"), ("subclasses", "Laptop", "--direct"),
                     ("equivalents", ":Notebook")):
            expected = tool(args[0], OFFERS, *args[1:]).splitlines()
            query = {"superclasses": self.reasoner.super_classes,
                     "subclasses": self.reasoner.sub_classes}.get(args[0])
            got = (query(args[1], direct="--direct" in args) if query
                   else self.reasoner.equivalent_classes(args[1]))
            self.assertEqual(got, expected, args)
        self.assertTrue(self.reasoner.is_consistent())
        self.assertTrue(self.reasoner.is_satisfiable("Workstation"))
        self.assertEqual(self.reasoner.unsatisfiable_classes(), [])

    def test_classification_is_the_programs(self):
        classification = dozuv.Reasoner(OFFERS).classify()
        self.assertEqual(classification.to_json() + "\n", tool("classify", OFFERS, "--json"))
        self.assertEqual(classification.functional_syntax(), tool("classify", OFFERS))
        self.assertEqual(classification.report(), tool("classify", OFFERS, "--format", "tree"))
        self.assertIn((MARKET + "BargainLaptop", MARKET + "Laptop"), classification.sub_class_of)
        self.assertEqual(classification.classes, 26)

    def test_errors_carry_the_programs_messages(self):
        message, code = tool_error("rank", OFFERS, "--requests", REQUESTS, "--request", "gamer")
        self.assertEqual(code, 1)
        with self.assertRaises(dozuv.UnknownNameError) as raised:
            self.reasoner.rank("gamer")
        self.assertEqual(str(raised.exception), message)

        message, code = tool_error("sat", OFFERS, "Laptp")
        with self.assertRaises(dozuv.UnknownNameError) as raised:
            self.reasoner.is_satisfiable("Laptp")
        self.assertEqual(str(raised.exception), message)

        missing = str(SOURCE / "no-such-file.ofn")
        message, code = tool_error("stats", missing)
        self.assertEqual(code, 2)
        with self.assertRaises(dozuv.InputError) as raised:
            dozuv.Reasoner(missing)
        self.assertEqual(str(raised.exception), message)
        self.assertTrue(issubclass(dozuv.InputError, dozuv.Error))
        self.assertTrue(issubclass(dozuv.Error, RuntimeError))

    def test_documents_from_text_and_path_objects(self):
        zoo = dozuv.Ontology.from_text(
            "Prefix(:=<http://example.org/zoo#>)\n"
            "Ontology(<http://example.org/zoo>\n"
            "SubClassOf(:Unicorn :Horse)\n"
            "SubClassOf(:Unicorn ObjectComplementOf(:Horse))\n"
            "ClassAssertion(:Horse :bella)\n)\n", name="zoo.ofn")
        self.assertEqual(zoo.name, "zoo.ofn")
        reasoner = dozuv.Reasoner(zoo, requests=zoo)
        self.assertFalse(reasoner.is_satisfiable("Unicorn"))
        self.assertEqual(reasoner.unsatisfiable_classes(), ["http://example.org/zoo#Unicorn"])
        self.assertEqual([i.iri for i in reasoner.requests], ["http://example.org/zoo#bella"])
        with self.assertRaises(dozuv.InputError) as raised:
            dozuv.Ontology.from_text("Ontology(<http://example.org/broken>\n(", name="broken.ofn")
        self.assertTrue(str(raised.exception).startswith("broken.ofn:2:"))
        self.assertEqual(len(dozuv.Reasoner(pathlib.Path(OFFERS)).resources), 9)

    def test_readme_example_runs(self):
        readme = (SOURCE / "README.md").read_text(encoding="utf-8")
        example = re.search(r"```python\n(.*?)```", readme, re.S)
        self.assertIsNotNone(example, "README.md has no Python example")
        cwd = os.getcwd()
        os.chdir(SOURCE)
        try:
            exec(compile(example.group(1), "README.md", "exec"), {})
        finally:
            os.chdir(cwd)


@unittest.skipUnless((CORPUS / "people+pets.owl").is_file(),
                     f"the corpus ontology people+pets.owl is not in {CORPUS}")
class CorpusTest(unittest.TestCase):
    def test_classification_and_ranking_match_the_program(self):
        path = str(CORPUS / "people+pets.owl")
        reasoner = dozuv.Reasoner(path, requests=path)
        self.assertEqual(reasoner.classify().to_json() + "\n", tool("classify", path, "--json"))
        expected = json.loads(tool("rank", path, "--requests", path, "--json"))
        self.assertGreater(len(expected["rankings"]), 0)
        for wanted in expected["rankings"]:
            self.assertEqual(json.loads(reasoner.rank(wanted["request"]).to_json()), wanted)


if __name__ == "__main__":
    unittest.main()
