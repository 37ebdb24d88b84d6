#!/usr/bin/env bash
# Interactive re-rendering in the frame editor: on a 6000 x 4000 photo at
# taillemax 750, the first render and the re-renders after changing the frame
# colour, a line width, the shadow colour, a title (the scaled photo reused)
# and the shadow size (the photo scaled again), as ratios to the first render;
# then the time from a control change to the repainted preview in the window
# (offscreen). No peer tool frames photos interactively, so the first render
# is the yardstick. Aim: re-renders at most 0.25 x the first render.
#   REPEATS=n   runs per median (default 7)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
bin="$(bench_program bench_editor_window)"
QT_QPA_PLATFORM=offscreen "$bin"
