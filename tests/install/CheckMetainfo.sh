#!/usr/bin/env bash
# Validates the AppStream metainfo as software centres read it: appstreamcli
# fails on an error or a warning, and shows hints of lower levels without
# failing. No network: the addresses in the file are not fetched. Exits 77
# (skipped) where appstreamcli is missing; scripts/deps installs it.
#
#   CheckMetainfo.sh <metainfo file>
set -euo pipefail
if ! command -v appstreamcli >/dev/null; then
  echo "appstreamcli is not installed: skipped"
  exit 77
fi
exec appstreamcli validate --no-net --pedantic "$1"
