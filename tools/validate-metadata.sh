#!/bin/sh
# Checks the desktop entry and the AppStream metainfo with the validators distributions use.
# Usage: validate-metadata.sh DESKTOP_FILE METAINFO_FILE. Exit 77 (skipped) when a validator
# is not installed (desktop-file-utils, appstream).
set -eu
desktop=$1
metainfo=$2
for tool in desktop-file-validate appstreamcli; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "skipped: $tool is not installed (packages desktop-file-utils and appstream)"
        exit 77
    fi
done
status=0
# desktop-file-validate exits 0 on warnings too: any line it prints is a finding.
report=$(desktop-file-validate "$desktop" 2>&1) || status=1
if [ -n "$report" ]; then
    echo "$report"
    status=1
fi
appstreamcli validate --no-net --explain "$metainfo" || status=1
exit $status
