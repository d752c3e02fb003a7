#!/usr/bin/env bash
# The project's libraries link in one direction: `cmake --graphviz` of a fresh configure of the
# tree shows no cycle among them. The test also makes sure it read the graph (the layers' own
# chain is in it), so a change in the graph's format cannot make it pass on nothing.
set -euo pipefail
cmake_command=${1:?path of cmake}
source_root=${2:?source root}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

if ! "$cmake_command" -S "$source_root" -B "$scratch/build" -G Ninja -DPINDLEWOOD_TESTS=OFF \
        --graphviz="$scratch/graph.dot" >"$scratch/configure.log" 2>&1; then
    cat "$scratch/configure.log"
    echo "FAIL: the tree does not configure"
    exit 1
fi

# One "from to" line per link between two of the project's libraries (executables left out).
awk '
    /^ *"node[0-9]+" \[ label = / {
        match($0, /"node[0-9]+"/); id = substr($0, RSTART, RLENGTH)
        match($0, /label = "[^"]*"/); label = substr($0, RSTART + 9, RLENGTH - 10)
        library[id] = (label ~ /^pindlewood_/ && $0 !~ /shape = egg/) ? label : ""
        next
    }
    /^ *"node[0-9]+" -> "node[0-9]+"/ {
        split($0, ends, "\"")
        from = library["\"" ends[2] "\""]; to = library["\"" ends[4] "\""]
        if (from != "" && to != "") print from, to
    }' "$scratch/graph.dot" | sort -u >"$scratch/links"

for link in "pindlewood_serialization pindlewood_utility" "pindlewood_board pindlewood_platform" \
            "pindlewood_online pindlewood_meta" "pindlewood_app pindlewood_online"; do
    if ! grep -qx "$link" "$scratch/links"; then
        echo "FAIL: the graph of the build lacks the link $link; read:"
        cat "$scratch/links"
        exit 1
    fi
done

if ! tsort "$scratch/links" >/dev/null 2>"$scratch/loop"; then
    echo "FAIL: the project's libraries link in a circle:"
    cat "$scratch/loop"
    exit 1
fi
echo "library graph test passed: $(wc -l <"$scratch/links") links between the project's libraries, no cycle"
