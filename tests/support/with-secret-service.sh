#!/usr/bin/env bash
# Runs a command with a secret service of its own: a private session bus and a GNOME keyring
# unlocked with an empty password, in a temporary home, so the user's own keyring is never
# touched. Usage: with-secret-service.sh [--locked] program [arguments...]
# With --locked the keyring is started but never unlocked, and no prompt can show (no display):
# the service answers, but keeps nothing.
set -euo pipefail

locked=0
if [[ "${1:-}" == "--locked" ]]; then
    locked=1
    shift
fi

home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
export HOME="$home"
export XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" XDG_RUNTIME_DIR="$home/run"
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
export KORVEL_PRIVATE_SECRET_SERVICE=1

if [[ $locked == 1 ]]; then
    export KORVEL_LOCKED_SECRET_SERVICE=1
    unset DISPLAY WAYLAND_DISPLAY
    exec dbus-run-session -- bash -c '
        set -euo pipefail
        eval "$(gnome-keyring-daemon --start --components=secrets --daemonize)"
        exec "$@"
    ' with-secret-service "$@"
fi

exec dbus-run-session -- bash -c '
    set -euo pipefail
    eval "$(printf "korvel-test" | gnome-keyring-daemon --unlock --components=secrets --daemonize)"
    exec "$@"
' with-secret-service "$@"
