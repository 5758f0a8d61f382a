#!/usr/bin/env python3
"""Checks the application manifest embedded in a Windows program file.

    tools/ci/check_pe_manifest.py FILE

The manifest (resource type RT_MANIFEST, id 1) must run the program as the
invoking user (asInvoker, no UI access), declare Windows Vista, 7, 8, 8.1 and
10/11 as supported, declare no DPI awareness, depend on no Common Controls 6
and set no code page (activeCodePage): texts go through the W calls.
"""
import struct
import sys
import xml.etree.ElementTree as ElementTree

RT_MANIFEST = 24
MANIFEST_ID = 1
RESOURCE_DIRECTORY = 2  # index among the optional header's data directories
SUPPORTED_OS = {
    "{e2011457-1546-43c5-a5fe-008deee3d3f0}": "Windows Vista",
    "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}": "Windows 7",
    "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}": "Windows 8",
    "{1f676c76-80e1-4239-95bb-83d0f6d0da78}": "Windows 8.1",
    "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}": "Windows 10 and 11",
}


class Malformed(Exception):
    pass


def unpack(fmt, data, offset):
    try:
        return struct.unpack_from(fmt, data, offset)
    except struct.error as error:
        raise Malformed(f"read of {fmt} at {offset:#x} runs past the end") from error


def sections(image):
    (pe_offset,) = unpack("<I", image, 0x3C)
    if image[pe_offset:pe_offset + 4] != b"PE\0\0":
        raise Malformed("no PE signature")
    count, optional_size = unpack("<H12xH", image, pe_offset + 6)
    optional = pe_offset + 24
    (magic,) = unpack("<H", image, optional)
    directories = {0x10B: 96, 0x20B: 112}.get(magic)
    if directories is None:
        raise Malformed(f"unknown optional header magic {magic:#x}")
    resource_rva, _ = unpack("<II", image, optional + directories + 8 * RESOURCE_DIRECTORY)
    table = optional + optional_size
    found = [unpack("<8xIIII", image, table + 40 * i) for i in range(count)]
    return resource_rva, found


def file_offset(rva, section_list):
    for virtual_size, address, raw_size, raw_offset in section_list:
        if address <= rva < address + max(virtual_size, raw_size):
            return raw_offset + rva - address
    raise Malformed(f"RVA {rva:#x} lies in no section")


def entry_with_id(image, base, directory, wanted):
    """The data offset of the entry `wanted` in a resource directory (any entry when None)."""
    named, numbered = unpack("<12xHH", image, base + directory)
    for i in range(named + numbered):
        name, target = unpack("<II", image, base + directory + 16 + 8 * i)
        if wanted is None or (not name & 0x80000000 and name == wanted):
            return target
    return None


def manifest_bytes(image):
    resource_rva, section_list = sections(image)
    if resource_rva == 0:
        raise Malformed("no resources")
    base = file_offset(resource_rva, section_list)
    offset = 0
    for wanted in (RT_MANIFEST, MANIFEST_ID, None):  # type, id, then its one language
        target = entry_with_id(image, base, offset, wanted)
        if target is None:
            return None
        offset = target & 0x7FFFFFFF
    data_rva, size = unpack("<II", image, base + offset)
    start = file_offset(data_rva, section_list)
    if start + size > len(image):
        raise Malformed("manifest data runs past the end")
    return image[start:start + size]


def local(tag):
    return tag.rsplit("}", 1)[-1]


def problems(manifest):
    root = ElementTree.fromstring(manifest)
    found = []
    levels = [e for e in root.iter() if local(e.tag) == "requestedExecutionLevel"]
    if len(levels) != 1 or levels[0].get("level") != "asInvoker" or levels[0].get("uiAccess") != "false":
        found.append("wants one requestedExecutionLevel with level asInvoker and uiAccess false")
    declared = {e.get("Id", "").lower() for e in root.iter() if local(e.tag) == "supportedOS"}
    for guid, system in SUPPORTED_OS.items():
        if guid not in declared:
            found.append(f"{system} ({guid}) is not declared supported")
    for extra in sorted(declared - SUPPORTED_OS.keys()):
        found.append(f"unknown supportedOS {extra}")
    for element in root.iter():
        if local(element.tag) in ("dpiAware", "dpiAwareness"):
            found.append(f"declares DPI awareness ({local(element.tag)})")
        if local(element.tag) == "activeCodePage":
            found.append("sets the ANSI code page (activeCodePage)")
        if local(element.tag) == "assemblyIdentity" and element.get("name") == "Microsoft.Windows.Common-Controls":
            found.append("depends on Common Controls 6")
    return found


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    path = sys.argv[1]
    with open(path, "rb") as file:
        image = file.read()
    try:
        manifest = manifest_bytes(image)
    except Malformed as error:
        print(f"{path}: {error}", file=sys.stderr)
        return 1
    if manifest is None:
        print(f"{path}: no RT_MANIFEST resource with id 1", file=sys.stderr)
        return 1
    try:
        found = problems(manifest)
    except ElementTree.ParseError as error:
        print(f"{path}: the manifest is not well-formed XML: {error}", file=sys.stderr)
        return 1
    for problem in found:
        print(f"{path}: manifest {problem}", file=sys.stderr)
    if not found:
        print(f"{path}: manifest asInvoker, Vista to 11 supported, no DPI awareness, classic controls")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
