#!/usr/bin/env bash
# tests/blank_path_options.sh SOURCE_DIR PROGRAM ARGS...: runs a sanitized
# PROGRAM with the suite's own settings (tools/test_env.sh) for a checkout
# whose path holds a blank, so that the sanitizers still read their options.
set -euo pipefail
source_dir=$1
shift
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
root="$folder/a checkout"
mkdir -p "$root/tests"
cp "$source_dir/tests/lsan.supp" "$root/tests/"
source "$source_dir/tools/test_env.sh"
tge_test_env "$root"
"$@"
