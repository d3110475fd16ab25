#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The pristine check's root folder as root: a link planted where the root would be, a folder of
# another owner or one that others can write to is refused; only a folder the check made (its
# marker inside) is deleted, never one with something mounted below it.
#   test_root_folder.sh SCRATCH_DIR
set -uo pipefail
source "$(dirname "$0")/../../scripts/pristine/root_folder.sh"
scratch=$1
rm -rf "$scratch"
mkdir -p "$scratch"
chmod 755 "$scratch"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# Refused parents: a link to a folder, a folder of another owner, a folder anybody may write to.
victim=$scratch/victim
mkdir -p "$victim"
touch "$victim/precious"
ln -s "$victim" "$scratch/link"
mkdir -p "$scratch/foreign" "$scratch/open"
chown 65534:65534 "$scratch/foreign"
chmod 777 "$scratch/open"
for parent in "$scratch/link" "$scratch/foreign" "$scratch/open" "$scratch/missing"; do
  make_pristine_root "$parent" >/dev/null 2>&1 && fail "a root was made below $parent"
done
[[ -z $(find "$victim" -name 'mirlo-pristine.*') ]] || fail "a root was made through the link"

# A root made below a sticky folder (as /var/tmp is) is new, private and removable.
mkdir -p "$scratch/sticky"
chmod 1777 "$scratch/sticky"
root=$(make_pristine_root "$scratch/sticky") || fail "no root below a sticky folder"
[[ -d $root && $(stat -c %a "$root") == 700 ]] || fail "the root $root is not a new private folder"
second=$(make_pristine_root "$scratch/sticky")
[[ $second != "$root" ]] || fail "two roots share a folder"
remove_pristine_root "$root" || fail "the check's own root was not removed"
[[ ! -e $root ]] || fail "$root is still there"

# Never deleted: a folder without the marker, a link to the check's root, a root with a mount.
remove_pristine_root "$victim" 2>/dev/null && fail "a folder without the marker was removed"
[[ -f $victim/precious ]] || fail "the folder without the marker lost its file"
ln -s "$second" "$scratch/link-to-root"
remove_pristine_root "$scratch/link-to-root" 2>/dev/null && fail "a link to a root was followed"
[[ -d $second ]] || fail "the root behind the link is gone"
mkdir -p "$second/mnt"
if mount -t tmpfs tmpfs "$second/mnt" 2>/dev/null; then
  touch "$second/mnt/kept"
  remove_pristine_root "$second" 2>/dev/null && fail "a root with a mount below it was removed"
  [[ -f $second/mnt/kept ]] || fail "the mounted folder lost its file"
  umount "$second/mnt"
else
  fail "cannot mount a tmpfs here (the check runs as root)"
fi
remove_pristine_root "$second" || fail "the unmounted root was not removed"

((failures == 0)) && echo "pristine root: all cases hold"
((failures == 0))
