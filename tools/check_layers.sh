#!/usr/bin/env bash
# Keeps the folders layered: a library folder may include and link only the folders before it in
#   utility -> serialization -> platform -> board -> level -> presentation -> meta -> online -> app
# Every `#include "folder/..."` of a library folder and every project library named in a folder's
# target_link_libraries is checked; each one that reaches a later layer is reported with its file,
# line and both layers, and the check fails.
# Usage: tools/check_layers.sh [SOURCE_ROOT]   (default: the tree this script is in)
set -euo pipefail
root=${1:-"$(cd "$(dirname "$0")/.." && pwd)"}
cd "$root"

layers=(utility serialization platform board level presentation meta online app)
declare -A rank
for i in "${!layers[@]}"; do rank[${layers[$i]}]=$i; done

failures=0
report() {
    echo "$1" >&2
    failures=$((failures + 1))
}

for layer in "${layers[@]}"; do
    [ -d "$layer" ] || continue
    # Includes.
    while IFS= read -r hit; do
        file=${hit%%:*}
        rest=${hit#*:}
        line=${rest%%:*}
        text=${rest#*:}
        target=$(sed -E 's/.*#[[:space:]]*include[[:space:]]*"([a-z]+)\/.*/\1/' <<<"$text")
        [ -n "${rank[$target]+x}" ] || continue
        if [ "${rank[$target]}" -gt "${rank[$layer]}" ]; then
            report "$file:$line: '$layer' includes '$target', a later layer: ${text#"${text%%[![:space:]]*}"}"
        fi
    done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[a-z]+/' "$layer" \
                 --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.cc' --include='*.inl' || true)

    # Links: the project libraries each CMakeLists of the folder links.
    while IFS= read -r cmakelists; do
        lineno=0
        inside=0
        while IFS= read -r text || [ -n "$text" ]; do
            lineno=$((lineno + 1))
            case "$text" in *target_link_libraries*) inside=1 ;; esac
            if [ "$inside" -eq 1 ]; then
                for lib in $(grep -oE 'pindlewood_[a-z]+' <<<"$text" || true); do
                    target=${lib#pindlewood_}
                    [ -n "${rank[$target]+x}" ] || continue
                    if [ "${rank[$target]}" -gt "${rank[$layer]}" ]; then
                        report "$cmakelists:$lineno: '$layer' links '$lib', a later layer"
                    fi
                done
                case "$text" in *")"*) inside=0 ;; esac
            fi
        done <"$cmakelists"
    done < <(find "$layer" -name CMakeLists.txt)
done

if [ "$failures" -gt 0 ]; then
    echo "layer check: $failures reach(es) into a later layer (order: ${layers[*]})" >&2
    exit 1
fi
echo "layer check: every include and link goes down the layers"
