# What the Wine tests share: a scratch folder, the native emulator on the
# Debian side, Wine's COM links to its terminal, and plain comparisons. The
# tests run in the build's own Wine prefix (scripts/wine-run); ctest runs the
# ones that link ports one at a time.
top="$(cd "$here/../.." && pwd)"
scratch="$(mktemp -d)"
failures=0
emulator_pid=""
linked=()
wine_dir="${TRACORY_WINE_DIR:-$windows/wine}"
dosdevices="$wine_dir/prefix/dosdevices"

cleanup() {
    local link
    for link in "${linked[@]}"; do rm -f "$dosdevices/$link"; done
    if [ -n "$emulator_pid" ]; then
        kill "$emulator_pid" 2>/dev/null || true
        wait "$emulator_pid" 2>/dev/null || true
    fi
    rm -rf "$scratch"
}
trap cleanup EXIT

wine_run() { "$top/scripts/wine-run" "$@"; }

# Starts the emulated unit (unpaced) with its link in FOLDER; sets $pty. Its
# signals run on from one capture to the next: a fresh unit for each run gives
# each the same samples.
start_emulator() {
    mkdir -p "$1"
    rm -f "$1/path"
    "$native/tools/unit-emulator/unit-emulator" --dir "$1" --no-pacing --parent $$ >"$1/path" 2>"$1/log" &
    emulator_pid=$!
    # The emulator prints its terminal's path once its link is in place.
    local tries=0
    until [ -s "$1/path" ]; do
        kill -0 "$emulator_pid" 2>/dev/null || { echo "the emulator ended: $(cat "$1/log")" >&2; exit 1; }
        tries=$((tries + 1))
        [ "$tries" -lt 300 ] || { echo "the emulator printed no path in 30 s" >&2; exit 1; }
        sleep 0.1
    done
    pty="$(head -1 "$1/path")"
}

stop_emulator() {
    kill "$emulator_pid" 2>/dev/null || true
    wait "$emulator_pid" 2>/dev/null || true
    emulator_pid=""
}

# Makes the prefix's port NAME (com2) the given terminal.
link_port() {
    wine_run cmd /c exit >/dev/null 2>&1 || true # the prefix exists from here on
    ln -sfn "$2" "$dosdevices/$1"
    linked+=("$1")
}

expect_same() {
    if cmp -s "$1" "$2"; then
        echo "ok: $3"
    else
        echo "FAILED: $3: $2 differs from $1 ($(stat -c %s "$1" 2>/dev/null || echo none) and $(stat -c %s "$2" 2>/dev/null || echo none) bytes)"
        failures=$((failures + 1))
    fi
}

expect() {
    if eval "$1"; then echo "ok: $2"; else echo "FAILED: $2"; failures=$((failures + 1)); fi
}

finish() {
    [ "$failures" -eq 0 ] || { echo "$failures check(s) failed"; exit 1; }
}
