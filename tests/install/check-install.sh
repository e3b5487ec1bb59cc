#!/usr/bin/env bash
# Installs the build into a temporary prefix, as `cmake --install` does for a user, and checks
# what the desktop needs to list and start the app: a valid desktop entry named after the
# application identifier that starts the installed program, the icon it names, and the
# program with its bundle.
# Usage: check-install.sh CMAKE BUILD_FOLDER APPLICATION_ID
set -euo pipefail

cmake=$1
build=$2
app_id=$3

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

if ! command -v desktop-file-validate >/dev/null; then
  echo "FAIL: desktop-file-validate is missing (package desktop-file-utils: scripts/install-deps)" >&2
  exit 1
fi

prefix=$(mktemp -d "${TMPDIR:-/tmp}/intranet-install-XXXXXX")
trap 'rm -rf "$prefix"' EXIT
"$cmake" --install "$build" --prefix "$prefix" >/dev/null

entry=$prefix/share/applications/$app_id.desktop
icon=$prefix/share/icons/hicolor/scalable/apps/$app_id.svg
command=$prefix/bin/intranet
bundle=$prefix/lib/intranet/Intranet.app

if [ ! -f "$entry" ]; then
  fail "no desktop entry at $entry"
else
  # Warnings and hints count too: the entry is meant to be clean.
  report=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate rejects $entry"
  [ -z "$report" ] || fail "desktop-file-validate: $report"
  value() { sed -n "s/^$1=//p" "$entry"; }
  [ "$(value Exec)" = "$command %U" ] || fail "Exec is '$(value Exec)', not '$command %U'"
  [ "$(value Icon)" = "$app_id" ] || fail "Icon is '$(value Icon)', not '$app_id'"
  [ "$(value StartupWMClass)" = "$app_id" ] || fail "StartupWMClass is '$(value StartupWMClass)'"
  [ "$(value Type)" = "Application" ] || fail "Type is '$(value Type)'"
  [ "$(value Terminal)" = "false" ] || fail "Terminal is '$(value Terminal)'"
  [ -n "$(value Name)" ] || fail "the entry has no Name"
  [ -n "$(value Categories)" ] || fail "the entry has no Categories"
fi

if [ ! -s "$icon" ]; then
  fail "no icon at $icon"
elif ! grep -q "<svg" "$icon"; then
  fail "$icon is not an SVG image"
fi

# The command leads to the bundle's executable, which finds its resources beside itself.
if [ ! -x "$command" ]; then
  fail "no program at $command"
else
  [ "$(readlink -f "$command")" = "$(readlink -f "$bundle/Intranet")" ] ||
    fail "$command leads to $(readlink -f "$command"), not the bundle's program"
  for resource in Info.json Config.json Main.storyboard.json; do
    [ -f "$bundle/$resource" ] || fail "the installed bundle has no $resource"
  done
  usage=$("$command" --help 2>&1) || fail "the installed program does not start: $usage"
  grep -q -- "--help" <<<"$usage" || fail "the installed program printed no usage: $usage"
fi

if [ "$failures" -gt 0 ]; then
  echo "$failures of the install checks failed" >&2
  exit 1
fi
echo "Installed into $prefix: desktop entry, icon and program are in place"
