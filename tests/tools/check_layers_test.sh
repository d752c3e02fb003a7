#!/usr/bin/env bash
# The layer check passes on the source tree and fails, naming the file, the line and both layers,
# on small trees that reach up: an include of a later layer, and a link to a later layer.
set -euo pipefail
check=${1:?path of tools/check_layers.sh}
source_root=${2:?source root}

"$check" "$source_root" >/dev/null

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

make_tree() {
    rm -rf "$scratch/tree"
    mkdir -p "$scratch/tree/utility" "$scratch/tree/board" "$scratch/tree/level"
    printf '#pragma once\n#include "utility/Thing.h"\n' >"$scratch/tree/board/Slot.h"
    printf '#include "board/Slot.h"\n' >"$scratch/tree/level/Task.cpp"
    printf 'add_library(pindlewood_board STATIC Slot.cpp)\ntarget_link_libraries(pindlewood_board PUBLIC pindlewood_utility)\n' \
        >"$scratch/tree/board/CMakeLists.txt"
}

expect_failure() {
    local wanted=$1
    if "$check" "$scratch/tree" >"$scratch/out" 2>&1; then
        echo "FAIL: the check passed a tree that reaches up ($wanted)"
        exit 1
    fi
    if ! grep -qF -- "$wanted" "$scratch/out"; then
        echo "FAIL: the report does not say '$wanted':"
        cat "$scratch/out"
        exit 1
    fi
}

# The clean small tree passes.
make_tree
"$check" "$scratch/tree" >/dev/null

# An include of a later layer, after a few lines.
make_tree
printf '#include "board/Slot.h"\n\n#include "level/Task.h"\n' >"$scratch/tree/board/Field.cpp"
expect_failure "board/Field.cpp:3: 'board' includes 'level'"

# A header of a lower layer naming a much later one, with spaces after the hash.
make_tree
printf '# include "app/Main.h"\n' >"$scratch/tree/utility/Thing.h"
expect_failure "utility/Thing.h:1: 'utility' includes 'app'"

# A link to a later layer, on a continuation line.
make_tree
printf 'add_library(pindlewood_board STATIC Slot.cpp)\ntarget_link_libraries(pindlewood_board PUBLIC\n    pindlewood_utility\n    pindlewood_meta)\n' \
    >"$scratch/tree/board/CMakeLists.txt"
expect_failure "board/CMakeLists.txt:4: 'board' links 'pindlewood_meta'"

echo "layer check test passed"
