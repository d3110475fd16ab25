#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Proof on a pristine machine, as root: makes a clean Debian 12 root with debootstrap (Debian's
# own packages only), then inside it (chroot)
#   1. installs the Debian package with apt and starts `mirlo` under Xvfb: a window titled MIRLO
#      appears, its picture is kept, and it ends with status 0 when closed;
#   2. clones this repository and runs the README's two commands: scripts/run.sh (window seen,
#      closed, stack stopped) and scripts/test.sh. What they install comes first, on the network
#      (scripts/install-deps.sh, which both run); they themselves then run in a network of their
#      own with only loopback, so that nothing else on this machine holds the stack's ports;
#   3. runs the clone's journey (its dev build) through the installed program: sign-in, the swim
#      log, the entry form, the insights page and its save dialog.
# Prints the time of every step and keeps pictures and logs in build/pristine/.
#
#   scripts/pristine-check.sh [--ccache DIR] [DEB]
#
# DEB defaults to the one scripts/package.sh makes. --ccache DIR lends the root a compiler
# cache read-only (same compilers and headers, so the same objects; it only saves time).
# MIRLO_TEST_PRESETS is handed to scripts/test.sh (e.g. dev for one configuration).
# The root is a new folder made with mktemp below MIRLO_PRISTINE_PARENT (default /var/tmp; a real
# folder owned by root), marked as the check's own and deleted when the check ends
# (MIRLO_PRISTINE_KEEP=1 keeps it to look into).
# Needs debootstrap; the network must reach a Debian mirror and the npm registry.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/pristine/root_folder.sh

ccache_dir=
if [[ ${1:-} == --ccache ]]; then
  ccache_dir=$(realpath "$2")
  shift 2
fi
deb=${1:-$(ls build/dev/package/mirlo_*_amd64.deb 2>/dev/null | tail -n 1)}
[[ -f $deb ]] || { echo "No package: run scripts/package.sh or name a .deb" >&2; exit 1; }
deb=$(realpath "$deb")
root=$(make_pristine_root "${MIRLO_PRISTINE_PARENT:-/var/tmp}")
# The commit checked is the one checked out now, whatever is committed while the check runs.
branch=$(git branch --show-current)
revision=$(git rev-parse HEAD)
mirror=http://deb.debian.org/debian
out=$PWD/build/pristine
mkdir -p "$out"
rm -f "$out"/*.png "$out"/*.log
times=()

unmount_all() {
  for mount in tmp root/.cache/ccache dev/pts dev sys proc; do
    mountpoint -q "$root/$mount" 2>/dev/null && umount -l "$root/$mount"
  done
  return 0
}
finish() {
  unmount_all
  [[ -n ${MIRLO_PRISTINE_KEEP:-} ]] && echo "The root stays in $root" || remove_pristine_root "$root"
}
trap finish EXIT

# step NAME FUNCTION: runs the function (stopping at its first failing command) with its output
# in build/pristine/NAME.log and on the terminal, and notes its time and outcome.
failed=0
step() {
  local name=$1 started=$SECONDS status
  echo "=== $name"
  set +e
  (set -e; "$2") 2>&1 | tee "$out/$name.log"
  status=${PIPESTATUS[0]}
  set -e
  times+=("$name: $((SECONDS - started)) s, $( ((status == 0)) && echo passed || echo "FAILED ($status)")")
  printf '%s\n' "${times[@]}" >"$out/times.txt"
  ((status == 0)) || failed=1
}

# inside COMMAND [ARGUMENTS...]: runs a shell command in the root, as root, with a plain login
# environment; the arguments reach it as $1, $2, ... (never pasted into the command's text).
# MIRLO_PRISTINE_ISOLATED=1 gives it a network of its own with only loopback, so that the
# development stack's ports are its own, whatever else runs on this machine.
inside() {
  local isolate=()
  [[ -n ${MIRLO_PRISTINE_ISOLATED:-} ]] && isolate=(unshare --net sh -c 'ip link set lo up && exec "$@"' sh)
  "${isolate[@]}" chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM=dumb \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    NODE_EXTRA_CA_CERTS=/usr/local/share/ca-certificates/host-bundle.pem \
    ${ccache_dir:+CCACHE_READONLY=1 CCACHE_TEMPDIR=/tmp/ccache} ${MIRLO_TEST_PRESETS:+MIRLO_TEST_PRESETS="$MIRLO_TEST_PRESETS"} \
    bash -euo pipefail -c "$1" bash "${@:2}"
}

make_root() {
  debootstrap --arch=amd64 bookworm "$root" "$mirror"
  cat >"$root/etc/apt/sources.list" <<SOURCES
deb $mirror bookworm main
deb $mirror bookworm-updates main
deb http://deb.debian.org/debian-security bookworm-security main
SOURCES
  cp /etc/resolv.conf "$root/etc/resolv.conf"
  # npm checks the registry's certificate against this machine's bundle (which may hold a
  # proxy's authority that the pristine root does not know).
  mkdir -p "$root/usr/local/share/ca-certificates"
  cp /etc/ssl/certs/ca-certificates.crt "$root/usr/local/share/ca-certificates/host-bundle.pem"
  mount -t proc proc "$root/proc"
  mount -t sysfs sysfs "$root/sys"
  mount --bind /dev "$root/dev"
  mount --bind /dev/pts "$root/dev/pts"
  mount -t tmpfs tmpfs "$root/tmp"
  if [[ -n $ccache_dir ]]; then
    mkdir -p "$root/root/.cache/ccache"
    mount --bind -o ro "$ccache_dir" "$root/root/.cache/ccache"
  fi
  mkdir -p "$root/root/check"
  cp scripts/pristine/window-check.sh scripts/pristine/close_window.py "$deb" "$root/root/check/"
}

install_package() {
  inside 'apt-get update -q && DEBIAN_FRONTEND=noninteractive apt-get install -y -q "/root/check/$1"' \
    "$(basename "$deb")"
  # What this check itself needs to see the window: a display, a session bus, xdotool, a camera.
  inside "DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
    xvfb xauth dbus dbus-x11 xdotool imagemagick python3"
  inside "mirlo --version && mirlo --help"
}

start_installed() {
  inside "cd /tmp && xvfb-run -a -s '-screen 0 1920x1200x24' dbus-run-session -- \
    MIRLO_WINDOW_DEADLINE=120 /root/check/window-check.sh /root/check/installed.png mirlo"
  cp "$root/root/check/installed.png" "$out/installed.png"
}

clone() {
  git clone --quiet --no-hardlinks --branch "$branch" "$PWD" "$root/root/mirlo"
  git -C "$root/root/mirlo" reset --quiet --hard "$revision"
  git -C "$root/root/mirlo" log --oneline -1
}

# What the README's commands install first, on the network; they then run without it (below).
install_deps() {
  inside "cd /root/mirlo && scripts/install-deps.sh"
}

readme_run() {
  MIRLO_PRISTINE_ISOLATED=1 inside "cd /root/mirlo && xvfb-run -a -s '-screen 0 1920x1200x24' dbus-run-session -- \
    MIRLO_WINDOW_DEADLINE=5400 /root/check/window-check.sh /root/check/run.png scripts/run.sh"
  cp "$root/root/check/run.png" "$out/run.png"
}

readme_test() {
  MIRLO_PRISTINE_ISOLATED=1 inside "cd /root/mirlo && nice -n 10 scripts/test.sh"
}

# 3. The journey of the clone's suite (its dev build) through the installed program: every page,
# the insights page and its save dialog among them, with the QML modules the package brought.
installed_journey() {
  MIRLO_PRISTINE_ISOLATED=1 inside 'cd /root/mirlo && MIRLO_JOURNEY_PROGRAM=/usr/bin/mirlo MIRLO_TEST_PRESET=dev \
    xvfb-run -a -s "-screen 0 1920x1200x24" dbus-run-session -- scripts/test-session.sh -R "^journey\."'
  cp "$root"/root/mirlo/build/dev/tests/journey/pictures/insights-*.png "$out/"
}

step debootstrap make_root
((failed == 0)) || exit 1
step install-package install_package
step start-installed start_installed
step clone clone
step install-deps install_deps
step run.sh readme_run
step test.sh readme_test
step installed-journey installed_journey
echo "=== times"
printf '%s\n' "${times[@]}"
exit "$failed"
