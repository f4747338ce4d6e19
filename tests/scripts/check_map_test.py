#!/usr/bin/env python3
"""The check that the map names what the project holds, on small planted trees
and on the project itself."""

import pathlib
import runpy
import tempfile
import types
import unittest

PROJECT = pathlib.Path(__file__).resolve().parents[2]
# the script's routines, loaded from its file (its name is no module name)
check_map = types.SimpleNamespace(**runpy.run_path(str(PROJECT / "scripts" / "check-map.py")))

CODE = {
    "core/UGLOBALI_TOTALI.h": "namespace dati {\ndouble DOVUTO_AL_FORNITORE();\n} // namespace dati\n"
                              "double CALCOLA_TOTALI();\nstruct Totali { int esito; };\n",
    "purchases/UTAB_SPESE_RICORSIVE.h": "QString PERCORSO_SPESE_RICORSIVE();\n",
    "purchases/UTAB_SPESE_RICORSIVE.cpp": "namespace dati {\nvoid f() { PERCORSO_SPESE_RICORSIVE(); }\n"
                                          "} // namespace dati\n",
    "scripts/check.py": "",
}


class CheckMap(unittest.TestCase):
    def problems_of(self, map_text):
        """The problems found in the planted code with ARCHITECTURE.md holding `map_text`."""
        with tempfile.TemporaryDirectory() as root:
            files = dict(CODE)
            files["ARCHITECTURE.md"] = map_text
            for path, text in files.items():
                target = pathlib.Path(root) / path
                target.parent.mkdir(parents=True, exist_ok=True)
                target.write_text(text, encoding="utf-8")
            return check_map.problems(pathlib.Path(root))

    def test_the_project_passes(self):
        self.assertEqual(check_map.problems(PROJECT), [])

    def test_names_the_code_lacks_are_found_and_the_others_pass(self):
        cases = [
            # (name, ticked text, found)
            ("a unit named without its suffix", "core/UGLOBALI_TOTALI", False),
            ("a header and its source", "core/UGLOBALI_TOTALI.h/.cpp", False),
            ("a folder", "purchases/", False),
            ("a unit that is not there", "core/UGLOBALI_RIPORTI", True),
            ("a path with a placeholder", "<folder>/<id>.DGD", False),
            ("a function of a namespace", "dati::DOVUTO_AL_FORNITORE", False),
            ("a function outside the namespace it is given", "dati::PERCORSO_SPESE_RICORSIVE", True),
            ("a function of no namespace", "CALCOLA_TOTALI", False),
            ("a function renamed since", "SCRIVI_CSV_RIEPILOGO_COSTI", True),
            ("a member of a type", "Totali::esito", False),
            ("a family of names", "CALCOLA_", False),
            ("a family nobody has", "SCRIVI_", True),
            ("a plain word", "totale", False),
            ("a text with blanks", "Totale documento", False),
        ]
        for name, ticked, found in cases:
            with self.subTest(name):
                problems = self.problems_of(f"A map naming `{ticked}` on its line.\n")
                self.assertEqual(len(problems), 1 if found else 0, problems)
                if found:
                    self.assertIn(f"ARCHITECTURE.md:1: {ticked}", problems[0])


if __name__ == "__main__":
    unittest.main()
