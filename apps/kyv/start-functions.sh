#!/bin/sh
# Writes apps/kyv/StartFunctions.txt: the functions of kyv that run from its
# start to its first painted passage and a few seconds after it, which the
# release link places together at the front of the program's code.
#
#   apps/kyv/start-functions.sh BUILD/apps/kyv/kyv [OUT]
#
# Run it from the source folder, with DISPLAY set to an X server and the data
# folders (XDG_DATA_HOME, ...) set to a user's folder that has started once
# (licence accepted, the King James Bible compiled). It runs the program under
# callgrind with KYV_OPEN_PASSAGE and KYV_PASSAGE_PICTURE, keeps the functions
# of the program itself and ends it. Make it again when the start changes much:
# a function missing from the list only loses its place, nothing else.
set -eu
kyv=$1
out=${2:-apps/kyv/StartFunctions.txt}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
picture=$work/passage.bmp
KYV_OPEN_PASSAGE=${KYV_OPEN_PASSAGE:-Joh 3:16} KYV_PASSAGE_PICTURE=$picture \
    valgrind --tool=callgrind --demangle=no --compress-strings=no \
    --callgrind-out-file="$work/cg.out" "$kyv" >"$work/run.log" 2>&1 &
pid=$!
waited=0
while [ ! -f "$picture" ] && [ $waited -lt 1200 ]; do
    sleep 0.1
    waited=$((waited + 1))
done
if [ ! -f "$picture" ]; then
    kill "$pid" 2>/dev/null || true
    echo "start-functions: no passage picture within two minutes; see $work/run.log" >&2
    exit 1
fi
sleep 4
callgrind_control -d "$pid" >/dev/null 2>&1
sleep 2
kill -KILL "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
{
    echo "# The functions kyv runs from its start to its first painted passage and the"
    echo "# few seconds after it, placed together at the front of its code so that its"
    echo "# start maps a few hundred kilobytes of it instead of nearly all. Made by"
    echo "# apps/kyv/start-functions.sh; a name no longer in the program is passed over."
    # The program's own functions (ob= names the object), first seen first;
    # callgrind marks a recursive call with 'N, and unnamed code by address.
    awk -v kyv="$(basename "$kyv")" '
        /^ob=/ { n = split(substr($0, 4), parts, "/"); own = parts[n] == kyv; next }
        /^fn=/ && own {
            name = substr($0, 4); sub(/'"'"'[0-9]+$/, "", name)
            if (name !~ /^0x/ && name !~ / / && !(name in seen)) { seen[name] = 1; print name }
        }' "$work"/cg.out*
} >"$out"
echo "start-functions: $(grep -vc '^#' "$out") functions written to $out"
