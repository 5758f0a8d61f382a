#!/usr/bin/env bash
# Runs a command with real faults to hand, as root:
#   tools/ci/with_fault_mounts.sh DIR COMMAND [ARGS...]
# Below a fresh folder in DIR it makes
#   disk/       a small tmpfs (4 MiB, or MOXILO_FAULT_DISK_KB) that the tests fill up,
#   writable/   an ordinary folder, and
#   read-only/  the same folder bind-mounted read-only,
# passes their Windows paths (Z: is the root) to the command as MOXILO_FAULT_DISK,
# MOXILO_FAULT_WRITABLE and MOXILO_FAULT_READ_ONLY, and unmounts and removes
# everything when it ends, also on failure. Without root it exits 77, the code
# ctest reports as skipped. The exit status is the command's.
set -uo pipefail
if [ "$(id -u)" != 0 ]; then
  echo "skipped: mounting a tmpfs and a read-only bind mount needs root" >&2
  exit 77
fi
mkdir -p "$1"
base=$(mktemp -d "$(realpath "$1")/run.XXXXXX")
shift

mounted=()
cleanup() {
  local point
  for point in "${mounted[@]}"; do
    umount "$point" 2>/dev/null || umount -l "$point"
  done
  rm -rf "$base"
}
trap cleanup EXIT

mkdir "$base/disk" "$base/writable" "$base/read-only"
mount -t tmpfs -o "size=${MOXILO_FAULT_DISK_KB:-4096}k,mode=0777" moxilo-fault-disk "$base/disk" &&
  mounted+=("$base/disk") || { echo "cannot mount a tmpfs on $base/disk" >&2; exit 1; }
mount --bind "$base/writable" "$base/read-only" && mounted+=("$base/read-only") &&
  mount -o remount,ro,bind "$base/read-only" ||
  { echo "cannot bind-mount $base/read-only read-only" >&2; exit 1; }

windows() { printf 'Z:%s' "${1//\//\\}"; }
export MOXILO_FAULT_DISK=$(windows "$base/disk")
export MOXILO_FAULT_WRITABLE=$(windows "$base/writable")
export MOXILO_FAULT_READ_ONLY=$(windows "$base/read-only")
"$@"
