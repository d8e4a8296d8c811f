#!/usr/bin/env bash
# Why: the man page is the reference, and must render as written.
# The man page must render without a single warning.
set -u
page=${1:?usage: man-lint.sh PAGE}
warnings=$(LC_ALL=C groff -man -ww -z -Tutf8 "$page" 2>&1)
if [[ -n $warnings ]]; then
    printf '%s\n' "$warnings"
    exit 1
fi
echo "1 passed, 0 failed"
