#!/usr/bin/env python3
"""Makes the download for Windows users: a zip of moxilo.exe, README.txt,
LICENSES.txt and SHA256SUMS that is the same byte for byte whenever it is made
from the same program and sources.

The zip's entries come in a fixed order with fixed modes and one fixed date:
SOURCE_DATE_EPOCH if set, else the time of the source's last commit, else
1980-01-01 (the earliest date a zip can hold).

The licence notices are read from the unpacked Debian source packages that the
build compiled (MOXILO_DEPS_CACHE) and from the installed mingw-w64 packages,
with their exact versions, never from copies kept here.
"""
import argparse
import hashlib
import io
import os
import re
import subprocess
import sys
import time
import zipfile
from pathlib import Path

HERE = Path(__file__).resolve().parent

# Windows users read the text files in Notepad: CRLF line ends, and UTF-8 with
# a byte order mark, without which Notepad before Windows 10 (1903) reads the
# file in the ANSI code page and garbles the Chinese text and the accented
# names in the notices.
BOM = "\ufeff"

IJG_ACKNOWLEDGEMENT = "This software is based in part on the work of the Independent JPEG Group."

# The giflib sources that the build compiles (cmake/third_party.cmake).
GIFLIB_SOURCES = ["dgif_lib.c", "gif_err.c", "gif_hash.c", "gifalloc.c", "openbsd-reallocarray.c"]

# The installed packages that put the compiler's runtime into the program.
MINGW_RUNTIME_PACKAGE = "mingw-w64-i686-dev"
GCC_RUNTIME_PACKAGE = "gcc-mingw-w64-i686-posix-runtime"
MINGW_COPYRIGHT = Path("/usr/share/doc") / MINGW_RUNTIME_PACKAGE / "copyright"


class PackageError(Exception):
    pass


def read_text(path):
    return Path(path).read_text(encoding="utf-8")


def debian_version(source_dir):
    """The version in the first line of debian/changelog: "name (version) ..."."""
    first = read_text(Path(source_dir) / "debian" / "changelog").splitlines()[0]
    match = re.match(r"^(\S+) \(([^)]+)\)", first)
    if not match:
        raise PackageError(f"{source_dir}/debian/changelog: no version in {first!r}")
    return match.group(2)


def upstream_of(debian):
    """1:2.1.5-2 -> 2.1.5: no epoch, no Debian revision."""
    version = debian.split(":", 1)[-1]
    return version.rsplit("-", 1)[0] if "-" in version else version


def checked_upstream(name, debian, own_version):
    """The upstream version, once the sources' own version agrees with it."""
    upstream = upstream_of(debian)
    if upstream != own_version:
        raise PackageError(f"{name}: the changelog says {upstream}, the sources say {own_version}")
    return upstream


def libjpeg_turbo_version(source_dir):
    match = re.search(r"^set\(VERSION ([0-9.]+)\)", read_text(Path(source_dir) / "CMakeLists.txt"), re.M)
    if not match:
        raise PackageError(f"{source_dir}/CMakeLists.txt: no VERSION")
    return match.group(1)


def version_from_defines(header_path, prefix, names):
    """The version a header spells as one #define a part, e.g. GIFLIB_MAJOR."""
    header = read_text(header_path)
    parts = [re.search(rf"#define {prefix}{name} (\d+)", header) for name in names]
    if not all(parts):
        raise PackageError(f"{header_path}: no {prefix}{'/'.join(names)}")
    return ".".join(p.group(1) for p in parts)


def giflib_version(source_dir):
    return version_from_defines(Path(source_dir) / "gif_lib.h", "GIFLIB_", ("MAJOR", "MINOR", "RELEASE"))


def libspng_version(source_dir):
    return version_from_defines(Path(source_dir) / "spng" / "spng.h", "SPNG_VERSION_", ("MAJOR", "MINOR", "PATCH"))


def zlib_version(source_dir):
    match = re.search(r'^#define ZLIB_VERSION "([0-9.]+)"', read_text(Path(source_dir) / "zlib.h"), re.M)
    if not match:
        raise PackageError(f"{source_dir}/zlib.h: no ZLIB_VERSION")
    return match.group(1)


def libspng_libpng_notice(source_dir):
    """spng.c's copyright lines and the libpng licence that its parts derived
    from libpng are under, from the source package's copyright file."""
    path = Path(source_dir) / "debian" / "copyright"
    paragraphs = dep5_paragraphs(path)
    spng_c = [p for p in paragraphs if "spng/spng.c" in p.get("Files", "").split()]
    texts = [p["License"].partition("\n")[2] for p in paragraphs
             if p.get("License", "").partition("\n")[0] == "libpng-2.0" and "\n" in p["License"]]
    if not spng_c or not texts:
        raise PackageError(f"{path}: no spng/spng.c paragraph or no libpng-2.0 text")
    copyright_lines = "\n".join(line.strip() for line in spng_c[0]["Copyright"].splitlines())
    return f"Copyright: {copyright_lines}\nLicence: libpng-2.0\n\n{texts[0].strip()}"


def libwebp_version(source_dir):
    header = read_text(Path(source_dir) / "src" / "dec" / "vp8i_dec.h")
    parts = [re.search(rf"#define DEC_{part}_VERSION (\d+)", header) for part in ("MAJ", "MIN", "REV")]
    if not all(parts):
        raise PackageError(f"{source_dir}/src/dec/vp8i_dec.h: no DEC_MAJ/MIN/REV_VERSION")
    return ".".join(p.group(1) for p in parts)


def installed_version(package):
    result = subprocess.run(["dpkg-query", "-W", "-f=${Version}", package],
                            capture_output=True, text=True)
    if result.returncode != 0 or not result.stdout:
        raise PackageError(f"{package} is not installed")
    return result.stdout


def comment_block(path, first, last, prefix):
    """The lines of a source file's comment header from the line that starts
    with `first` to the one that starts with `last`, comment prefix removed."""
    bare = prefix.rstrip()  # the prefix of an empty comment line
    body = []
    for line in read_text(path).splitlines():
        if line.startswith(prefix):
            line = line[len(prefix):]
        elif line.rstrip() == bare:
            line = ""
        body.append(line)
    starts = [i for i, line in enumerate(body) if line.startswith(first)]
    if not starts:
        raise PackageError(f"{path}: no line starting {first!r}")
    ends = [i for i, line in enumerate(body) if i >= starts[0] and line.strip().startswith(last)]
    if not ends:
        raise PackageError(f"{path}: no line starting {last!r}")
    return "\n".join(body[starts[0]:ends[0] + 1])


def dep5_paragraphs(path):
    """A Debian machine-readable copyright file as a list of {field: text}."""
    paragraphs = []
    for block in read_text(path).split("\n\n"):
        fields, name = {}, None
        for line in block.splitlines():
            if line.startswith((" ", "\t")) and name:
                fields[name] += "\n" + ("" if line.strip() == "." else line[1:])
            elif ":" in line:
                name, value = line.split(":", 1)
                fields[name] = value.strip()
        if fields:
            paragraphs.append(fields)
    return paragraphs


def dep5_notice(paragraphs, files_pattern):
    """Copyright and licence text of the paragraph for `files_pattern`; a
    licence given by name only is looked up in the paragraph that spells it out."""
    matches = [p for p in paragraphs if files_pattern in p.get("Files", "").split()]
    if not matches:
        raise PackageError(f"{MINGW_COPYRIGHT}: no paragraph for {files_pattern}")
    paragraph = matches[0]
    name, _, text = paragraph["License"].partition("\n")
    if not text:
        texts = [p["License"].partition("\n")[2] for p in paragraphs
                 if p.get("License", "").partition("\n")[0] == name and "\n" in p["License"]]
        if not texts:
            raise PackageError(f"{MINGW_COPYRIGHT}: no text for the licence {name}")
        text = texts[0]
    copyright_lines = "\n".join(line.strip() for line in paragraph["Copyright"].splitlines())
    return f"Copyright: {copyright_lines}\nLicence: {name}\n\n{text.strip()}"


def heading(number, title):
    line = f"{number}. {title}"
    return f"{line}\n{'=' * len(line)}"


def licenses_text(version, source, deps):
    jpeg_dir, gif_dir = Path(deps) / "libjpeg-turbo", Path(deps) / "giflib"
    jpeg_debian, gif_debian = debian_version(jpeg_dir), debian_version(gif_dir)
    jpeg = checked_upstream("libjpeg-turbo", jpeg_debian, libjpeg_turbo_version(jpeg_dir))
    gif = checked_upstream("giflib", gif_debian, giflib_version(gif_dir))
    spng_dir, zlib_dir = Path(deps) / "libspng", Path(deps) / "zlib"
    spng_debian, zlib_debian = debian_version(spng_dir), debian_version(zlib_dir)
    spng = checked_upstream("libspng", spng_debian, libspng_version(spng_dir))
    # Debian's zlib sources are repacked without a few files: 1.2.13.dfsg.
    zlib = checked_upstream("zlib", zlib_debian.replace(".dfsg", ""), zlib_version(zlib_dir))
    webp_dir = Path(deps) / "libwebp"
    webp_debian = debian_version(webp_dir)
    webp = checked_upstream("libwebp", webp_debian, libwebp_version(webp_dir))
    mingw_debian = installed_version(MINGW_RUNTIME_PACKAGE)
    gcc_debian = installed_version(GCC_RUNTIME_PACKAGE)
    mingw = dep5_paragraphs(MINGW_COPYRIGHT)

    title = f"Moxilo {version}: licences"
    sections = [
        f"""{title}
{'=' * len(title)}

moxilo.exe is Moxilo's own code, under the MIT licence, built together with
the libraries below. Their licences ask that these notices go with the program.

  1. Moxilo {version}
  2. libjpeg-turbo {jpeg} (Debian source package libjpeg-turbo {jpeg_debian})
  3. giflib {gif} (Debian source package giflib {gif_debian})
  4. libwebp {webp} (Debian source package libwebp {webp_debian})
  5. mingw-w64 runtime and winpthreads (Debian package {MINGW_RUNTIME_PACKAGE} {mingw_debian})
  6. GCC runtime libraries (Debian package {GCC_RUNTIME_PACKAGE} {gcc_debian})
  7. libspng {spng} (Debian source package libspng {spng_debian})
  8. zlib {zlib} (Debian source package zlib {zlib_debian})

{IJG_ACKNOWLEDGEMENT}""",
        f"""{heading(1, f"Moxilo {version}")}

{read_text(Path(source) / "LICENSE").strip()}""",
        f"""{heading(2, f"libjpeg-turbo {jpeg} (Debian source package libjpeg-turbo {jpeg_debian})")}

Moxilo decodes JPEG pictures with libjpeg-turbo's libjpeg API library and its
SIMD extensions, compiled from the Debian source package named above. The
TurboJPEG API is not built.

{IJG_ACKNOWLEDGEMENT}

--- libjpeg-turbo's LICENSE.md ---

{read_text(jpeg_dir / "LICENSE.md").strip()}

--- libjpeg-turbo's README.ijg, which holds the IJG License (LEGAL ISSUES) ---

{read_text(jpeg_dir / "README.ijg").strip()}

--- The zlib License of the SIMD extensions, from their notice in simd/nasm/jsimdext.inc ---

{comment_block(jpeg_dir / "simd" / "nasm" / "jsimdext.inc", "Copyright 2009", "3. This notice", "; ")}""",
        f"""{heading(3, f"giflib {gif} (Debian source package giflib {gif_debian})")}

Moxilo decodes GIF pictures with giflib's decoder, compiled from the Debian
source package named above: {", ".join(GIFLIB_SOURCES)}.

--- giflib's COPYING ---

{read_text(gif_dir / "COPYING").strip()}

--- openbsd-reallocarray.c carries its own copyright, under the same (MIT) terms ---

{comment_block(gif_dir / "openbsd-reallocarray.c", "Copyright", "SPDX-License-Identifier", " * ")}""",
        f"""{heading(4, f"libwebp {webp} (Debian source package libwebp {webp_debian})")}

Moxilo decodes WebP pictures with libwebp's decoder and demux libraries,
compiled from the Debian source package named above (src/dec, src/dsp,
src/utils, src/demux). The encoder and the mux library are not built.

--- libwebp's COPYING ---

{read_text(webp_dir / "COPYING").strip()}

--- libwebp's PATENTS ---

{read_text(webp_dir / "PATENTS").strip()}""",
        f"""{heading(5, f"mingw-w64 runtime and winpthreads (Debian package {MINGW_RUNTIME_PACKAGE} {mingw_debian})")}

The compiler links the mingw-w64 runtime's start-up code and its POSIX threads
library, winpthreads, into the program. Their notices, from the Debian
package's copyright file:

--- The mingw-w64 runtime ---

{dep5_notice(mingw, "*")}

--- winpthreads ---

{dep5_notice(mingw, "mingw-w64-libraries/winpthreads/*")}

--- winpthreads' pthread.h ---

{dep5_notice(mingw, "mingw-w64-libraries/winpthreads/include/pthread.h")}""",
        f"""{heading(6, f"GCC runtime libraries (Debian package {GCC_RUNTIME_PACKAGE} {gcc_debian})")}

libgcc and libstdc++ are linked into the program under the GNU General Public
License version 3 with the GCC Runtime Library Exception, which sets no
conditions on programs compiled with GCC and asks for no notice.""",
        f"""{heading(7, f"libspng {spng} (Debian source package libspng {spng_debian})")}

Moxilo decodes PNG pictures with libspng, compiled from spng/spng.c of the
Debian source package named above. Parts of it are derived from libpng and
are under libpng's licence as well.

--- libspng's LICENSE ---

{read_text(spng_dir / "LICENSE").strip()}

--- spng/spng.c, from the source package's debian/copyright ---

{libspng_libpng_notice(spng_dir)}""",
        f"""{heading(8, f"zlib {zlib} (Debian source package zlib {zlib_debian})")}

libspng inflates PNG image data with zlib, and Moxilo checks PNG chunks with
its CRC-32; it is compiled from the Debian source package named above.

--- zlib's LICENSE ---

{read_text(zlib_dir / "LICENSE").strip()}""",
    ]
    return "\n\n\n".join(sections) + "\n"


def windows_text(text):
    return (BOM + text.replace("\r\n", "\n").replace("\n", "\r\n")).encode("utf-8")


def zip_date(source):
    """The entries' date: SOURCE_DATE_EPOCH, or the last commit's time."""
    epoch = os.environ.get("SOURCE_DATE_EPOCH")
    if epoch is None:
        result = subprocess.run(["git", "-C", str(source), "log", "-1", "--format=%ct"],
                                capture_output=True, text=True)
        epoch = result.stdout.strip() if result.returncode == 0 else ""
    if not epoch:
        return (1980, 1, 1, 0, 0, 0)
    date = time.gmtime(max(int(epoch), 315532800))  # no date before 1980 in a zip
    # A zip holds even seconds only.
    return (date.tm_year, date.tm_mon, date.tm_mday, date.tm_hour, date.tm_min, date.tm_sec // 2 * 2)


def make_zip(members, date):
    """members: (name, bytes, unix mode), written in the given order."""
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w") as archive:
        for name, data, mode in members:
            info = zipfile.ZipInfo(name, date_time=date)
            info.create_system = 3  # Unix, so that the modes below are read
            info.external_attr = (0o100000 | mode) << 16
            info.compress_type = zipfile.ZIP_DEFLATED
            archive.writestr(info, data, compresslevel=9)
    return buffer.getvalue()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--version", required=True)
    parser.add_argument("--program", required=True, help="the stripped i686 moxilo.exe")
    parser.add_argument("--source", required=True, help="the source folder (LICENSE, git)")
    parser.add_argument("--deps", required=True, help="the unpacked Debian source packages")
    parser.add_argument("--output", required=True)
    args = parser.parse_args()

    readme = read_text(HERE / "README.txt").replace("{version}", args.version)
    files = [
        ("moxilo.exe", Path(args.program).read_bytes(), 0o755),
        ("README.txt", windows_text(readme), 0o644),
        ("LICENSES.txt", windows_text(licenses_text(args.version, args.source, args.deps)), 0o644),
    ]
    sums = "".join(f"{hashlib.sha256(data).hexdigest()}  {name}\r\n" for name, data, _ in files)
    files.append(("SHA256SUMS", sums.encode("ascii"), 0o644))

    output = Path(args.output)
    output.parent.mkdir(parents=True, exist_ok=True)
    output.write_bytes(make_zip(files, zip_date(args.source)))
    print(f"{output}: {', '.join(name for name, _, _ in files)}")


if __name__ == "__main__":
    try:
        main()
    except PackageError as error:
        sys.exit(f"make_zip: {error}")
