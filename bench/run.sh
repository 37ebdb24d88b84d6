#!/usr/bin/env bash
# Runs one family of benchmarks side by side with its peers:
#   bench/run.sh NAME [ARGS...]   runs bench/NAME.sh
#   bench/run.sh                  lists the families
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"

families() {
    for script in "$here"/*.sh; do
        name="$(basename "$script" .sh)"
        # run.sh itself and common.sh, the helpers the families source
        [[ "$name" == run || "$name" == common ]] || echo "  $name"
    done
}

if [[ $# -lt 1 ]]; then
    echo "usage: bench/run.sh NAME [ARGS...]; families:"
    families
    exit 2
fi
name="$1"
shift
if [[ "$name" == run || "$name" == common || ! -f "$here/$name.sh" ]]; then
    echo "unknown benchmark family: $name; families:" >&2
    families >&2
    exit 2
fi
exec bash "$here/$name.sh" "$@"
