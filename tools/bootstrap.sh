#!/usr/bin/env bash
# Installs what building, running and testing Moxilo needs on a fresh Debian 12
# machine, from Debian's packages only, and fetches the source packages that the
# Windows builds compile. Idempotent: a second run with everything present only
# checks and returns within seconds.
set -euo pipefail

packages=(
  g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix binutils-mingw-w64
  wine wine64 xvfb xauth x11-apps locales fonts-wqy-microhei fonts-wine fonts-arphic-uming
  cmake ninja-build nasm dpkg-dev imagemagick g++ clang libclang-rt-14-dev
  googletest libjpeg62-turbo-dev libjpeg-turbo-progs libgif-dev giflib-tools netpbm
  zlib1g-dev libspng-dev libwebp-dev webp libimage-exiftool-perl
  python3 file
)

as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

# apt-get source needs the deb-src entries.
enable_sources() {
  local f=/etc/apt/sources.list.d/debian.sources
  if [ -f "$f" ] && ! grep -q '^Types:.*deb-src' "$f"; then
    as_root sed -i 's/^Types: deb$/Types: deb deb-src/' "$f"
    return 0
  fi
  if [ ! -f "$f" ] && ! grep -qs '^deb-src' /etc/apt/sources.list; then
    sed -n 's/^deb /deb-src /p' /etc/apt/sources.list | as_root tee -a /etc/apt/sources.list >/dev/null
    return 0
  fi
  return 1
}

# Source packages for the Windows builds (and libpng's, for its test pictures),
# each pinned to a version the mirror holds: the index can name a newer
# security version whose files the mirror lacks (apt-get source then fails
# with 404), so the pin is tried first and the newest version after it.
sources=(
  libjpeg-turbo=1:2.1.5-2
  giflib=5.2.1-2.5+deb12u1
  zlib=1:1.2.13.dfsg-1
  libspng=0.7.3-3
  libwebp=1.2.4-0.2+deb12u1
  libpng1.6=1.6.39-2+deb12u5
)

cache=${MOXILO_DEPS_CACHE:-/var/cache/moxilo-deps}
need_sources=0
for pinned in "${sources[@]}"; do
  [ -f "$cache/${pinned%%=*}/.ready" ] || need_sources=1
done

updated=0
if enable_sources || [ ${#missing[@]} -gt 0 ] || [ $need_sources -eq 1 ]; then
  as_root apt-get update -qq
  updated=1
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "bootstrap: installing ${missing[*]}"
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# Wine takes the ANSI code page from the locale: the tests run under 936
# (zh_CN), 950 (zh_TW), 1252 (en_US) and 932 (ja_JP).
missing_locales=0
for name in zh_CN zh_TW en_US ja_JP; do
  locale -a 2>/dev/null | grep -qix "$name.utf8" && continue
  missing_locales=1
  as_root sed -i "s/^# *$name.UTF-8 UTF-8/$name.UTF-8 UTF-8/" /etc/locale.gen
  grep -q "^$name.UTF-8 UTF-8" /etc/locale.gen || echo "$name.UTF-8 UTF-8" | as_root tee -a /etc/locale.gen >/dev/null
done
[ "$missing_locales" = 0 ] || as_root locale-gen >/dev/null

# The shipped program is 32-bit; 32-bit Wine runs it where this kernel runs
# 32-bit code (not every machine of this kind does). The probe is a five-line
# i386 program: if it runs, add the i386 architecture and install wine32.
runs_i386() {
  local dir rc
  dir=$(mktemp -d)
  printf '.globl _start\n_start: mov $1, %%eax\n mov $0, %%ebx\n int $0x80\n' >"$dir/p.s"
  as --32 "$dir/p.s" -o "$dir/p.o" 2>/dev/null && ld -m elf_i386 "$dir/p.o" -o "$dir/p" 2>/dev/null &&
    "$dir/p" 2>/dev/null
  rc=$?
  rm -rf "$dir"
  return $rc
}
if ! dpkg-query -W -f='${Status}' wine32:i386 2>/dev/null | grep -q 'install ok installed'; then
  if runs_i386; then
    echo "bootstrap: installing wine32 for the i686 build"
    dpkg --print-foreign-architectures | grep -qx i386 || as_root dpkg --add-architecture i386
    as_root apt-get update -qq
    updated=1
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends wine32:i386 >/dev/null
  else
    echo "bootstrap: this kernel runs no 32-bit programs; the i686 end-to-end tests will be skipped"
  fi
fi

# The source packages, unpacked once into a cache outside git; .ready holds
# the version unpacked.
for pinned in "${sources[@]}"; do
  src=${pinned%%=*}
  [ -f "$cache/$src/.ready" ] && continue
  [ $updated -eq 1 ] || { as_root apt-get update -qq; updated=1; }
  as_root mkdir -p "$cache"
  work=$(mktemp -d "$cache/.fetch.XXXXXX")
  version=
  for request in "$pinned" "$src"; do
    if ( cd "$work" && apt-get source -qq "$request" >/dev/null 2>&1 ); then
      version=$(sed -n 's/^Version: //p' "$work"/*.dsc | head -n 1)
      break
    fi
    find "$work" -mindepth 1 -delete
  done
  dir=$(find "$work" -maxdepth 1 -mindepth 1 -type d -name "$src-*" | head -n 1)
  [ -n "$dir" ] && [ -n "$version" ] || { echo "bootstrap: apt-get source $src failed" >&2; exit 1; }
  as_root rm -rf "$cache/$src"
  as_root mv "$dir" "$cache/$src"
  as_root rm -rf "$work"
  echo "$version" | as_root tee "$cache/$src/.ready" >/dev/null
done
