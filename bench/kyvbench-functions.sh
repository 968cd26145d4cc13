#!/bin/sh
# Writes bench/KyvbenchFunctions.txt: the functions of kyvbench that its
# read-only commands (search, open, verses) run, which the release link
# places together at the front of the program's code, so that a short
# process maps a few blocks of it instead of nearly all.
#
#   bench/kyvbench-functions.sh BUILD/bench/kyvbench MODULEDIR [OUT]
#
# Run it from the source folder with a compiled King James module (the one
# bench/compare-peer makes: BUILD/fixtures/peer-kjv/KJV). It runs each
# command under callgrind and keeps the functions of the program itself,
# first seen first. Make it again when the start changes much: a function
# missing from the list only loses its place, nothing else.
set -eu
kyvbench=$1
module=$2
out=${3:-bench/KyvbenchFunctions.txt}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
n=0
for command in "search $module love" "open $module" "verses $module"; do
    n=$((n + 1))
    # shellcheck disable=SC2086
    valgrind --tool=callgrind --demangle=no --compress-strings=no \
        --callgrind-out-file="$work/cg.$n" "$kyvbench" $command >/dev/null 2>"$work/run.$n.log"
done
{
    echo "# The functions kyvbench runs for search, open and verses, placed together at"
    echo "# the front of its code. Made by bench/kyvbench-functions.sh; a name no longer"
    echo "# in the program is passed over."
    # The program's own functions (ob= names the object), first seen first;
    # callgrind marks a recursive call with 'N, and unnamed code by address.
    for file in "$work"/cg.1 "$work"/cg.2 "$work"/cg.3; do cat "$file"; done | awk -v own_name="$(basename "$kyvbench")" '
        /^ob=/ { n = split(substr($0, 4), parts, "/"); own = parts[n] == own_name; next }
        /^fn=/ && own {
            name = substr($0, 4); sub(/'"'"'[0-9]+$/, "", name)
            if (name !~ /^0x/ && name !~ / / && !(name in seen)) { seen[name] = 1; print name }
        }'
} >"$out"
echo "kyvbench-functions: $(grep -vc '^#' "$out") functions written to $out"
