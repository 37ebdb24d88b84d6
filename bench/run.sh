#!/usr/bin/env bash
# bench/run.sh NAME [ARGS...]: runs bench/NAME.sh, which times one part of the
# program beside its peers and prints the ratios.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
if [[ $# -eq 0 || ! -x $here/$1.sh || $1 == run ]]; then
    echo "usage: bench/run.sh NAME, NAME one of:" $(cd "$here" && ls *.sh | grep -vx run.sh | sed 's/\.sh$//') >&2
    exit 2
fi
name=$1
shift
exec "$here/$name.sh" "$@"
