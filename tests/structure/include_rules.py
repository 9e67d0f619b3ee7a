#!/usr/bin/env python3
"""Checks which top folder of the source tree may include which.

  platform/                        the engine: includes platform/ only
  framework/                       includes platform/ and itself
  level/ squad/ enemies/ meta/     the game library: includes framework/, platform/ and each other
  app/ tools/ tests/ bench/        may include anything

Every #include line of a C or C++ file under a restricted folder is read. An include names a file
of the tree when it resolves next to the including file ("../control/x.h") or from the root
("squad/units/baby.h"); its top folder is the first part of that path. Includes of files outside
the tree (<memory>, <glm/vec3.hpp>) are not checked.

  python3 include_rules.py [--root DIR]

prints one line per crossing ("framework/profile/profile.cpp:19: framework/ may not include
squad/skins/skin_data.h") and exits with 1 when there is any.
"""
import argparse
import os
import re
import sys

GAME = {"level", "squad", "enemies", "meta"}
# The folders each restricted top folder may include; folders missing here may include anything.
ALLOWED = {
    "platform": {"platform"},
    "framework": {"platform", "framework"},
    **{g: {"platform", "framework"} | GAME for g in GAME},
}
# Every top folder that holds code.
TREE = set(ALLOWED) | {"app", "tools", "tests", "bench"}
SOURCE_SUFFIXES = (".h", ".hh", ".hpp", ".hxx", ".inl", ".ipp", ".c", ".cc", ".cpp", ".cxx")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def _inside(root, path):
    rel = os.path.relpath(path, root)
    return None if rel == os.pardir or rel.startswith(os.pardir + os.sep) else rel


def included_path(root, includer, name, quoted):
    """The included file's path from the root, or None when it is not a file of the tree."""
    if quoted:
        beside = os.path.normpath(os.path.join(os.path.dirname(os.path.join(root, includer)), name))
        if os.path.isfile(beside):
            return _inside(root, beside)
    from_root = os.path.normpath(os.path.join(root, name))
    rel = _inside(root, from_root)
    if rel is None:
        return None
    if os.path.isfile(from_root):
        return rel
    # A tree path that does not exist (yet) still names its folder.
    top = rel.split(os.sep, 1)[0]
    return rel if top in TREE else None


def crossings(root):
    """Every include that crosses a rule, as (file, line number, included path), in file order."""
    out = []
    for top in sorted(ALLOWED):
        base = os.path.join(root, top)
        for dirpath, dirnames, filenames in os.walk(base):
            dirnames.sort()
            for fn in sorted(filenames):
                if not fn.endswith(SOURCE_SUFFIXES):
                    continue
                rel = os.path.relpath(os.path.join(dirpath, fn), root)
                with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        target = included_path(root, rel, m.group(2), m.group(1) == '"')
                        if target is None:
                            continue
                        if target.split(os.sep, 1)[0] not in ALLOWED[top]:
                            out.append((rel.replace(os.sep, "/"), number, target.replace(os.sep, "/")))
    return out


def main(argv=None):
    p = argparse.ArgumentParser(description=__doc__.split("\n", 1)[0])
    p.add_argument("--root", default=os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")))
    args = p.parse_args(argv)
    found = crossings(args.root)
    for rel, number, target in found:
        print(f"{rel}:{number}: {rel.split('/', 1)[0]}/ may not include {target}")
    if found:
        print(f"{len(found)} include(s) cross the folder rules")
        return 1
    print("include rules hold")
    return 0


if __name__ == "__main__":
    sys.exit(main())
