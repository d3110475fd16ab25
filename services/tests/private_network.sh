#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a test in a network namespace of its own whose loopback device also carries ADDRESS, an
# address that is not a loopback one (handed to the test as MIRLO_TEST_OTHER_ADDRESS): what is
# served there can be tried without a packet leaving the namespace.
#   private_network.sh ADDRESS COMMAND [ARGUMENT...]
# Where no such namespace can be made: exit code 77 (skipped), 1 with MIRLO_TEST_REQUIRE_ALL=1.
set -u
address=$1
shift
# A user namespace of its own gives the right to set up the network, root or not.
setup='ip link set lo up && ip address add "$0/32" dev lo'
if ! problem=$(unshare --map-root-user --net sh -c "$setup" "$address" 2>&1); then
  problem="no network namespace of its own (needs unshare from util-linux, ip from iproute2 and user namespaces): $problem"
  if [ "${MIRLO_TEST_REQUIRE_ALL:-}" = 1 ]; then
    echo "$problem" >&2
    exit 1
  fi
  echo "skipped: $problem"
  exit 77
fi
MIRLO_TEST_OTHER_ADDRESS=$address exec unshare --map-root-user --net sh -c "$setup"' && exec "$@"' "$address" "$@"
