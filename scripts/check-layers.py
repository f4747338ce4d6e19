#!/usr/bin/env python3
"""Checks which subsystem folder includes which.

A subsystem folder includes the headers of the subsystems built before it (and
of platform/). A later subsystem is reached only through the form registry or
the services registry, never by its headers, except the libraries below the
editors (the document printers, the e-invoice file writer and reader): every
subsystem includes those, and they include nothing but platform/, core/ and
masterdata/.

Usage: scripts/check-layers.py [project folder]
Prints each include that breaks the rule and exits with 1 when there is one.
"""

import pathlib
import re
import sys

# The subsystems in their order of building.
SUBSYSTEMS = ["core", "masterdata", "stock", "production", "sales", "transport", "purchases", "einvoice", "reports"]

# The libraries below the editors: one folder each, inside its subsystem's folder.
LIBRARIES = ["sales/stampa", "transport/stampa", "purchases/stampa", "einvoice/fatturapa"]

# What a library below the editors may include.
LIBRARY_GROUND = {"platform", "core", "masterdata"}

SOURCES = {".h", ".hpp", ".cpp", ".cxx"}
INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*"([^"]+)"', re.MULTILINE)


def library_of(path):
    """The library below the editors a path inside the project belongs to, or None."""
    for library in LIBRARIES:
        if path == library or path.startswith(library + "/"):
            return library
    return None


def problems(root):
    root = pathlib.Path(root)
    rank = {name: n for n, name in enumerate(SUBSYSTEMS)}
    found = []
    for folder in SUBSYSTEMS:
        base = root / folder
        if not base.is_dir():
            continue
        for source in sorted(base.rglob("*")):
            if source.suffix not in SOURCES or not source.is_file():
                continue
            relative = source.relative_to(root).as_posix()
            own_library = library_of(relative)
            text = source.read_text(encoding="utf-8", errors="replace")
            for match in INCLUDE.finditer(text):
                included = match.group(1)
                top = included.split("/", 1)[0]
                line = text.count("\n", 0, match.start()) + 1
                where = f"{relative}:{line}: #include \"{included}\""
                if "/" not in included:
                    continue  # a header of its own folder
                if own_library:
                    if top not in LIBRARY_GROUND and library_of(included) != own_library:
                        found.append(f"{where}: a library below the editors includes only platform/, core/ "
                                     f"and masterdata/")
                    continue
                if top not in rank or rank[top] <= rank[folder] or library_of(included):
                    continue
                found.append(f"{where}: {folder}/ comes before {top}/, which it reaches only through the "
                             f"form or services registry")
    return found


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent
    found = problems(root)
    for problem in found:
        print(problem)
    if found:
        print(f"{len(found)} include(s) against the order of the subsystems (ARCHITECTURE.md, "
              f"\"Subsystems and the calls between them\")")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
