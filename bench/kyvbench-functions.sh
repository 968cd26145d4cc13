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
# command under callgrind for the functions of the program itself, and
# search and open under valgrind's trace of every instruction and memory
# access (lackey) for the order in which they run their functions and touch
# their data. Make it again when the start changes much: a function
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
# The program's own functions in callgrind's lists (ob= names the object);
# callgrind marks a recursive call with 'N, and unnamed code by address.
for file in "$work"/cg.1 "$work"/cg.2 "$work"/cg.3; do cat "$file"; done | awk -v own_name="$(basename "$kyvbench")" '
    /^ob=/ { n = split(substr($0, 4), parts, "/"); own = parts[n] == own_name; next }
    /^fn=/ && own {
        name = substr($0, 4); sub(/'"'"'[0-9]+$/, "", name)
        if (name !~ /^0x/ && name !~ / / && !(name in seen)) { seen[name] = 1; print name }
    }' >"$work/callgrind-functions"
# Valgrind's trace of every instruction and memory access (lackey) of search
# and open gives the order in which their functions run and their static data
# is touched: the start's first, then the command's own.
for command in "search $module love" "open $module"; do
    # shellcheck disable=SC2086
    valgrind --tool=lackey --trace-mem=yes --log-fd=3 "$kyvbench" $command 3>&1 >/dev/null 2>"$work/lackey.log"
done | python3 -c '
import bisect, subprocess, sys
program, callgrind, out = sys.argv[1:4]
header = subprocess.run(["readelf", "-hSW", program], capture_output=True, text=True, check=True).stdout
entry, sections = None, {}
for line in header.splitlines():
    if "Entry point address:" in line:
        entry = int(line.split()[-1], 16)
    fields = line.replace("[ ", "[").split()
    if len(fields) > 5 and fields[1] in (".text", ".data.rel.ro", ".data", ".bss"):
        sections[fields[1]] = (int(fields[3], 16), int(fields[3], 16) + int(fields[5], 16))
code = sections[".text"]
data = (min(s for s, e in sections.values() if s > code[0]), max(e for s, e in sections.values()))
functions, objects = [], []
for line in subprocess.run(["nm", "-S", program], capture_output=True, text=True, check=True).stdout.splitlines():
    fields = line.split()
    if len(fields) != 4:
        continue
    address, size, kind, name = int(fields[0], 16), max(int(fields[1], 16), 1), fields[2], fields[3]
    if kind in "tTwW" and code[0] <= address < code[1]:
        functions.append((address, size, name))
    elif kind in "bBdDuvV" and data[0] <= address < data[1]:
        objects.append((address, size, name))
functions.sort()
objects.sort()
function_starts = [f[0] for f in functions]
object_starts = [o[0] for o in objects]
def owner(table, starts, address):
    i = bisect.bisect_right(starts, address) - 1
    return table[i][2] if i >= 0 and address < table[i][0] + table[i][1] else None
base, seen, run, touched = None, set(), [], []
for line in sys.stdin:
    # "I  addr,size" is an instruction; " L", " S" and " M" are data.
    is_code = line.startswith("I ")
    if not is_code and not line.startswith(" "):
        continue
    address = int(line[3:line.index(",")], 16)
    if base is None:
        # The program is loaded where its entry point runs: the first
        # instruction at that place within a page below the loader, which
        # valgrind puts at 0x4000000.
        if is_code and address % 4096 == entry % 4096 and entry <= address < 0x4000000:
            base = address - entry
        else:
            continue
    address -= base
    if is_code:
        if code[0] <= address < code[1]:
            name = owner(functions, function_starts, address)
            if name and name not in seen:
                seen.add(name)
                run.append(name)
    elif data[0] <= address < data[1]:
        name = owner(objects, object_starts, address)
        if name and name not in seen:
            seen.add(name)
            touched.append(name)
with open(out, "w") as file:
    print("# The functions kyvbench runs for search and open, first run first, then the", file=file)
    print("# rest of those verses runs, placed together at the front of its code; then the", file=file)
    print("# static data search and open touch, first touched first. Made by", file=file)
    print("# bench/kyvbench-functions.sh; a name no longer in the program is passed over.", file=file)
    for name in run:
        print(name, file=file)
    for name in open(callgrind).read().split():
        if name not in seen:
            seen.add(name)
            print(name, file=file)
    for name in touched:
        print(name, file=file)
' "$kyvbench" "$work/callgrind-functions" "$out"
echo "kyvbench-functions: $(grep -vc '^#' "$out") functions and data written to $out"
