#!/usr/bin/env python3
"""Checks that the map names what the project holds.

Every path (a name with a "/" that starts at a folder of the project) and every
identifier of the code (a name of letters, digits and "_" with a "_" or a
capital inside, or one after "dati::" or another namespace) that ARCHITECTURE.md
and doc/*.md write between backticks must stand in the project: a path as a
file or folder (a unit named without its ".h"/".cpp" too), an identifier as a
whole word of a source file, and one after "ns::" in a file that opens that
namespace.

Usage: scripts/check-map.py [project folder]
Prints each name that is not there and exits with 1 when there is one.
"""

import pathlib
import re
import sys

MAPS = ["ARCHITECTURE.md", "doc/*.md"]
SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cxx", ".py", ".sh", ".cmake", ".txt", ".c"}
SKIP_FOLDERS = {".git", "tests/golden", "tests/fixtures"}
TICKED = re.compile(r"`([^`\n]+)`")
PATH = re.compile(r"^[A-Za-z0-9_.\-]+(/[A-Za-z0-9_.\-<>*]+)+/?$")
IDENTIFIER = re.compile(r"^(?:([A-Za-z_]\w*)::)?([A-Za-z_]\w*)(?:\(\))?$")
WORD = re.compile(r"[A-Za-z_]\w*")


def sources(root):
    for path in root.rglob("*"):
        relative = path.relative_to(root).as_posix()
        if any(relative == s or relative.startswith(s + "/") for s in SKIP_FOLDERS):
            continue
        if relative.split("/")[0].startswith("build"):
            continue
        if path.is_file() and (path.suffix in SOURCE_SUFFIXES or path.name == "CMakeLists.txt"):
            yield path


def problems(root):
    words = set()
    namespaces = {}
    opened = set()
    top = {p.name for p in root.iterdir()}
    for path in sources(root):
        try:
            text = path.read_text(encoding="utf-8", errors="replace")
        except OSError:
            continue
        words |= set(WORD.findall(text))
        # a namespace's names: those a header declares between its opening and
        # its closing comment "} // namespace X", and those the code writes
        # qualified; a class's members: any word written after its name and "::"
        for opening in re.finditer(r"namespace\s+(\w+)\s*\{", text if path.suffix == ".h" else ""):
            ns = opening.group(1)
            opened.add(ns)
            end = text.find("} // namespace " + ns, opening.end())
            body = text[opening.end():end if end >= 0 else len(text)]
            namespaces.setdefault(ns, set()).update(WORD.findall(body))
        for ns, ident in re.findall(r"\b(\w+)::(\w+)", text):
            namespaces.setdefault(ns, set()).add(ident)
    out = []
    maps = [m for pattern in MAPS for m in sorted(root.glob(pattern))]
    for map_path in maps:
        name = map_path.relative_to(root).as_posix()
        for number, line in enumerate(map_path.read_text(encoding="utf-8").splitlines(), 1):
            for ticked in TICKED.findall(line):
                token = ticked.strip()
                if PATH.match(token) and token.split("/")[0] in top:
                    if "<" in token or "*" in token:
                        continue
                    # "unit.h/.cpp" names both files
                    target = root / re.sub(r"\.h/\.cpp$", ".h", token.rstrip("/"))
                    if not (target.exists() or target.with_suffix(".h").exists()
                            or pathlib.Path(str(target) + ".h").exists()
                            or pathlib.Path(str(target) + ".cpp").exists()):
                        out.append(f"{name}:{number}: {token}: no such file or folder")
                    continue
                m = IDENTIFIER.match(token)
                if not m:
                    continue
                ns, ident = m.group(1), m.group(2)
                if ident.startswith("_") or ident.endswith("_"):
                    # a family of names: its common part ("LEGGI_", "_fillerNN")
                    part = re.sub(r"NN$", "", ident)
                    if not any(part in w for w in (namespaces.get(ns, ()) if ns else words)):
                        out.append(f"{name}:{number}: {token}: no name of the code has this part")
                    continue
                if ns is None and not ("_" in ident[1:] or any(c.isupper() for c in ident[1:])):
                    continue  # a plain word, not a name of the code
                if ns in opened:
                    if ident not in namespaces[ns]:
                        out.append(f"{name}:{number}: {token}: not in namespace {ns}")
                elif ident not in words:
                    out.append(f"{name}:{number}: {token}: named nowhere in the code")
    return out


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent)
    found = problems(root.resolve())
    for p in found:
        print(p)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
