# Reading fuzz/targets.txt, the one list of fuzz targets; sourced by
# fuzz/run.sh and fuzz/replay.sh from the repository's root.

# The targets, one a line, in the list's order.
fuzz_targets() {
    awk '/^[a-z]/ { print $1 }' fuzz/targets.txt
}

# The seed folders of target $1, separated by spaces.
seeds_for() {
    awk -v target="$1" '$1 == target { $1 = ""; sub(/^ +/, ""); print }' fuzz/targets.txt
}

# Stops the script when $1 is no listed target.
require_fuzz_target() {
    if ! fuzz_targets | grep -qx -- "$1"; then
        echo "unknown fuzz target $1 (fuzz/targets.txt lists: $(fuzz_targets | tr '\n' ' '))" >&2
        exit 2
    fi
}
