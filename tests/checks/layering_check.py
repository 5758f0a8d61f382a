#!/usr/bin/env python3
"""Fails on an #include that points up the layers or across them.

The production folders, bottom-up: base < picture < ui < avatar < app <
resources. skin/ and skin_engine/ stand beside them on base/ alone; only app/
and resources/ use them. Platform-free files (not *_win.cpp, not *_win.h) never
include windows.h or a *_win.h, so that they build natively.

Usage: layering_check.py SOURCE_DIR
"""
import pathlib
import re
import sys

RANKED = ["base", "picture", "ui", "avatar", "app", "resources"]
BESIDE = {"skin": {"base"}, "skin_engine": {"base"}}
USERS_OF_BESIDE = {"skin": {"app", "resources"}, "skin_engine": {"resources"}}
SUFFIXES = {".cpp", ".h", ".rc"}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def allowed(source: str, target: str) -> bool:
    if source == target:
        return True
    if source in BESIDE:
        return target in BESIDE[source]
    if target in BESIDE:
        return source in USERS_OF_BESIDE[target]
    return RANKED.index(target) < RANKED.index(source)


def is_platform_free(path: pathlib.Path) -> bool:
    return path.suffix in {".cpp", ".h"} and not path.stem.endswith("_win")


def folder_of(root: pathlib.Path, path: pathlib.Path):
    try:
        top = path.resolve().relative_to(root).parts[0]
    except ValueError:
        return None
    return top if top in RANKED or top in BESIDE else None


def check(root: pathlib.Path) -> list[str]:
    faults = []
    for folder in RANKED + list(BESIDE):
        for path in sorted((root / folder).rglob("*")):
            if path.suffix not in SUFFIXES:
                continue
            name = path.relative_to(root).as_posix()
            for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                bracket, included = match.groups()
                closing = '"' if bracket == '"' else ">"
                where = f"{name}:{number}: #include {bracket}{included}{closing}"
                if is_platform_free(path) and (
                        included.lower() == "windows.h"
                        or pathlib.PurePosixPath(included).stem.endswith("_win")):
                    faults.append(f"{where}: a platform-free file includes Windows code")
                if bracket != '"':
                    continue
                # As the compiler looks: beside the file first, then from the source root.
                for candidate in (path.parent / included, root / included):
                    if candidate.is_file():
                        target = folder_of(root, candidate)
                        break
                else:
                    continue  # generated at build time
                if target is not None and not allowed(folder, target):
                    faults.append(f"{where}: {folder}/ may not use {target}/")
    return faults


def main() -> int:
    root = pathlib.Path(sys.argv[1]).resolve()
    faults = check(root)
    for fault in faults:
        print(fault)
    print(f"layering: {len(faults)} include(s) against the layer order")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
