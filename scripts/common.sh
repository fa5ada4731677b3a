#!/usr/bin/env bash
# Shared by scripts/run, scripts/test and scripts/fuzz: installs what is missing and
# knows where the builds live.
set -euo pipefail

KORVEL_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export KORVEL_ROOT

KORVEL_PACKAGES=(
    git cmake ninja-build ccache pkg-config clang libclang-rt-14-dev lld-16
    qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev qt6-charts-dev qt6-svg-dev libgl-dev
    libcurl4-openssl-dev zlib1g-dev libssl-dev openssl libcpp-httplib-dev
    libgtest-dev libgmock-dev libbenchmark-dev libsqlite3-dev
    fonts-dejavu-core poppler-utils xvfb xauth
    qtkeychain-qt6-dev libsecret-1-0 gnome-keyring dbus-daemon dbus-bin
)

korvel_install_missing() {
    local missing=()
    local pkg
    for pkg in "${KORVEL_PACKAGES[@]}"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$pkg")
        fi
    done
    if ((${#missing[@]})); then
        echo "Installing: ${missing[*]}"
        local sudo=""
        if [ "$(id -u)" != "0" ]; then sudo="sudo"; fi
        $sudo apt-get update -qq
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
    fi
}

# ccache keys on paths below the source tree relative to it, so a fresh clone in another
# folder (as CI makes) still hits the cache of an earlier build on the same machine.
korvel_ccache_env() {
    export CCACHE_BASEDIR="$KORVEL_ROOT"
    export CCACHE_NOHASHDIR=true
    export CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime"
    export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-8G}"
}

# KORVEL_JOBS caps the parallel jobs where several builds share one machine.
korvel_jobs() {
    echo "${KORVEL_JOBS:-$(nproc)}"
}
