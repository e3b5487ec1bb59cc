#!/bin/sh
# Runs a test program in a new network namespace with only loopback up, under Xvfb:
#   run-offline.sh <xvfb-run> <program> [arguments...]
# Without root, the namespace comes with a user namespace of its own. A machine that cannot
# make the namespace fails the test instead of passing it unseen.
set -eu
xvfb_run=$1
shift
if unshare -n true 2>/dev/null; then
  namespaces=-n
elif unshare -r -n true 2>/dev/null; then
  namespaces=-rn
else
  echo "The offline tests need a network namespace of their own ('unshare -n' as root, or" \
       "'unshare -r -n' with user namespaces), which this machine does not allow." >&2
  exit 1
fi
exec unshare "$namespaces" sh -c 'ip link set lo up && exec "$@"' sh "$xvfb_run" -a "$@"
