#!/usr/bin/env python3
"""The check of the includes between subsystem folders, on small planted trees
and on the project itself."""

import importlib.util
import pathlib
import subprocess
import tempfile
import unittest

PROJECT = pathlib.Path(__file__).resolve().parents[2]
spec = importlib.util.spec_from_file_location("check_layers", PROJECT / "scripts" / "check-layers.py")
check_layers = importlib.util.module_from_spec(spec)
spec.loader.exec_module(check_layers)


class CheckLayers(unittest.TestCase):
    def problems_of(self, files):
        """The problems found in a tree made of {path: text}."""
        with tempfile.TemporaryDirectory() as root:
            for path, text in files.items():
                target = pathlib.Path(root) / path
                target.parent.mkdir(parents=True, exist_ok=True)
                target.write_text(text, encoding="utf-8")
            return check_layers.problems(root)

    def test_the_project_passes(self):
        self.assertEqual(check_layers.problems(PROJECT), [])

    def test_includes_against_the_order_are_found_and_the_others_pass(self):
        cases = [
            # (name, file, included, refused)
            ("an earlier subsystem includes a later one", "stock/UPROD_X.cpp", "sales/UFAT_IMMEDIATA.h", True),
            ("a header in a subfolder, two subsystems up", "production/kit/UKIT_X.h", "reports/UREG_IVA.h", True),
            ("core includes master data", "core/UGLOBALI_X.cpp", "masterdata/UKIT_DITTE.h", True),
            ("a later subsystem includes an earlier one", "sales/UFAT_X.cpp", "stock/UKIT_REGISTRI.h", False),
            ("a subsystem includes its own folder", "transport/UDOC_X.cpp", "transport/UKIT_X.h", False),
            ("a header of its own folder by name", "stock/UPROD_X.cpp", "UKIT_SCELTA.h", False),
            ("anyone includes the platform", "core/UX.cpp", "platform/files/RecordFile.h", False),
            ("sales includes the purchase printer", "sales/UPAGAMENTO.cpp", "purchases/stampa/USTAMPA_ACQ.h", False),
            ("sales includes the e-invoice writer", "sales/UFAT_X.cpp", "einvoice/fatturapa/UXML.h", False),
            ("a library includes master data", "einvoice/fatturapa/UXML.cpp", "masterdata/UKIT_DITTE.h", False),
            ("a library includes itself", "purchases/stampa/USTAMPA_ACQ.cpp", "purchases/stampa/UKIT.h", False),
            ("a library includes its own subsystem's editors", "purchases/stampa/USTAMPA_ACQ.cpp",
             "purchases/UACQ_CARICO.h", True),
            ("a library includes a subsystem after master data", "sales/stampa/USTAMPA.cpp",
             "stock/UKIT_REGISTRI.h", True),
            ("a library includes another library", "sales/stampa/USTAMPA.cpp", "purchases/stampa/USTAMPA_ACQ.h", True),
        ]
        for name, path, included, refused in cases:
            with self.subTest(name):
                found = self.problems_of({path: f'#include <QString>\n\n#include "{included}"\n'})
                if refused:
                    self.assertEqual(len(found), 1, found)
                    self.assertTrue(found[0].startswith(f'{path}:3: #include "{included}"'), found[0])
                else:
                    self.assertEqual(found, [])

    def test_the_command_fails_on_a_planted_include_and_names_it(self):
        with tempfile.TemporaryDirectory() as root:
            planted = pathlib.Path(root) / "masterdata" / "UTAB_X.cpp"
            planted.parent.mkdir(parents=True)
            planted.write_text('#include "einvoice/UFORMS_EINVOICE.h"\n', encoding="utf-8")
            run = subprocess.run(["python3", str(PROJECT / "scripts" / "check-layers.py"), root],
                                 capture_output=True, text=True)
            self.assertEqual(run.returncode, 1)
            self.assertIn('masterdata/UTAB_X.cpp:1: #include "einvoice/UFORMS_EINVOICE.h"', run.stdout)
            planted.write_text('#include "core/UGLOBALI.h"\n', encoding="utf-8")
            run = subprocess.run(["python3", str(PROJECT / "scripts" / "check-layers.py"), root],
                                 capture_output=True, text=True)
            self.assertEqual(run.returncode, 0, run.stdout)


if __name__ == "__main__":
    unittest.main()
