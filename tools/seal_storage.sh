#!/usr/bin/env bash
# Seals the plain source of an enciphered storage (tools/storages/NAME.ks) into the data
# catalogue (data/Data/NAME.ks) with the catalogue's key, data/Data/Catalogue.key. Run it after
# editing a plain source; the test suite checks that the two agree.
#   tools/seal_storage.sh Integrations
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -lt 1 ]; then
    echo "usage: tools/seal_storage.sh NAME..." >&2
    exit 2
fi
cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j 8 --target pindlewood_seal_storage >/dev/null
for name in "$@"; do
    case "$name" in
        *[!A-Za-z0-9_]*|"") echo "seal_storage: \"$name\" is not a storage name" >&2; exit 2 ;;
    esac
    ./build/app/tools/pindlewood_seal_storage --data data "tools/storages/$name.ks" "$name"
done
