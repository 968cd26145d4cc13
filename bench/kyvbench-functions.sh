#!/bin/sh
# Writes bench/KyvbenchFunctions.txt: the functions of kyvbench that its
# read-only commands (search, open, verses) run, which the release link
# places together at the front of the program's code, so that a short
# process maps a few blocks of it instead of nearly all; then the static
# data that search and open touch (the start's objects first), which the
# link places together in the same way, so that the start writes a few
# pages of it instead of pages all over the data.
#
#   bench/kyvbench-functions.sh BUILD/bench/kyvbench MODULEDIR [OUT]
#
# Run it from the source folder with a compiled King James module (the one
# bench/compare-peer makes: BUILD/fixtures/peer-kjv/KJV). It runs each
# command under callgrind and keeps the functions of the program itself,
# first seen first; the data comes from valgrind's memory trace (lackey) of
# search and open. Make it again when the start changes much: a function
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
    echo "# the front of its code, then the static data search and open touch. Made by"
    echo "# bench/kyvbench-functions.sh; a name no longer in the program is passed over."
    # The program's own functions (ob= names the object), first seen first;
    # callgrind marks a recursive call with 'N, and unnamed code by address.
    for file in "$work"/cg.1 "$work"/cg.2 "$work"/cg.3; do cat "$file"; done | awk -v own_name="$(basename "$kyvbench")" '
        /^ob=/ { n = split(substr($0, 4), parts, "/"); own = parts[n] == own_name; next }
        /^fn=/ && own {
            name = substr($0, 4); sub(/'"'"'[0-9]+$/, "", name)
            if (name !~ /^0x/ && name !~ / / && !(name in seen)) { seen[name] = 1; print name }
        }'
    echo "# The static data search and open touch, first touched first."
    for command in "search $module love" "open $module"; do
        # shellcheck disable=SC2086
        valgrind --tool=lackey --trace-mem=yes --log-fd=3 "$kyvbench" $command 3>&1 >/dev/null 2>"$work/lackey.log"
    done | python3 -c '
import bisect, subprocess, sys
program = sys.argv[1]
header = subprocess.run(["readelf", "-hSW", program], capture_output=True, text=True, check=True).stdout
entry = low = high = None
for line in header.splitlines():
    if "Entry point address:" in line:
        entry = int(line.split()[-1], 16)
    fields = line.replace("[ ", "[").split()
    if len(fields) > 5 and fields[1] in (".data.rel.ro", ".data", ".bss"):
        start, size = int(fields[3], 16), int(fields[5], 16)
        low = start if low is None else min(low, start)
        high = start + size if high is None else max(high, start + size)
symbols = []
for line in subprocess.run(["nm", "-S", program], capture_output=True, text=True, check=True).stdout.splitlines():
    fields = line.split()
    if len(fields) == 4 and fields[2] in "bBdDuvV" and low <= int(fields[0], 16) < high:
        symbols.append((int(fields[0], 16), max(int(fields[1], 16), 1), fields[3]))
symbols.sort()
starts = [s[0] for s in symbols]
base, seen = None, set()
for line in sys.stdin:
    # "I  addr,size" is an instruction; " L", " S" and " M" are data.
    if base is None:
        # The program is loaded where its entry point runs: the first
        # instruction at that place within a page below the loader, which
        # valgrind puts at 0x4000000.
        if line.startswith("I "):
            address = int(line[3:line.index(",")], 16)
            if address % 4096 == entry % 4096 and entry <= address < 0x4000000:
                base = address - entry
        continue
    if line[0] != " ":
        continue
    address = int(line[3:line.index(",")], 16) - base
    if not low <= address < high:
        continue
    i = bisect.bisect_right(starts, address) - 1
    if i >= 0 and address < symbols[i][0] + symbols[i][1] and symbols[i][2] not in seen:
        seen.add(symbols[i][2])
        print(symbols[i][2])
' "$kyvbench"
} >"$out"
echo "kyvbench-functions: $(grep -vc '^#' "$out") functions and data written to $out"
