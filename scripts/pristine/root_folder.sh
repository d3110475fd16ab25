# SPDX-License-Identifier: GPL-3.0-or-later
# The pristine check's root folder, made and removed as root without ever following a planted
# link or deleting a folder the check did not make. Sourced by ../pristine-check.sh.
#
#   make_pristine_root PARENT   prints a new, empty root folder below PARENT
#   remove_pristine_root ROOT   deletes a root that make_pristine_root made

pristine_marker=.mirlo-pristine-root

# A folder is safe to work in when it is a real folder (no link), owned by root, and nobody else
# can swap its entries (not writable by others, or sticky as /var/tmp is).
pristine_safe_folder() {
  local folder=$1 owner mode
  if [[ -L $folder || ! -d $folder ]]; then
    echo "pristine root: $folder is not a folder (or is a symbolic link)" >&2
    return 1
  fi
  owner=$(stat -c %u "$folder")
  mode=$(stat -c %a "$folder")
  if [[ $owner != 0 ]]; then
    echo "pristine root: $folder is not owned by root" >&2
    return 1
  fi
  if (((8#$mode & 8#022) && !(8#$mode & 8#1000))); then
    echo "pristine root: others may write to $folder" >&2
    return 1
  fi
}

make_pristine_root() {
  local parent=$1 root
  pristine_safe_folder "$parent" || return 1
  root=$(mktemp -d "$parent/mirlo-pristine.XXXXXX") || return 1
  : >"$root/$pristine_marker"
  echo "$root"
}

remove_pristine_root() {
  local root=$1
  pristine_safe_folder "$root" || return 1
  if [[ ! -f $root/$pristine_marker || -L $root/$pristine_marker ]]; then
    echo "pristine root: $root was not made by this check (no $pristine_marker); left alone" >&2
    return 1
  fi
  if awk -v root="$root/" 'index($2 "/", root) == 1 { found = 1 } END { exit !found }' /proc/mounts; then
    echo "pristine root: something is still mounted below $root; left alone" >&2
    return 1
  fi
  rm -rf --one-file-system -- "$root"
}
