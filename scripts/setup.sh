#!/usr/bin/env bash
# Shared set-up of scripts/play and scripts/test: installs the Debian packages the game needs
# when some are missing (as root, or through sudo), then configures and builds.
set -euo pipefail

WF_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# What building and running the game needs (scripts/play installs only these).
WF_PACKAGES=(cmake g++ make pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev
  libsqlite3-dev nlohmann-json3-dev libcurl4-openssl-dev)
# What the tests, the fuzzers, the soak and the install checks need besides (scripts/test).
WF_TEST_PACKAGES=(clang clang-format libgtest-dev libgmock-dev libbenchmark-dev python3 desktop-file-utils appstream
  postgresql-15 libpqxx-dev libcpp-httplib-dev libsodium-dev)
# What the leaderboard server needs besides (scripts/server; its tests come with scripts/test).
WF_SERVER_PACKAGES=(postgresql-15 libpqxx-dev libcpp-httplib-dev libsodium-dev)
# Where the bundled faces come from (tools/copy_fonts.sh copies them into data/Fonts).
WF_FONT_PACKAGES=(fonts-dejavu-core fonts-dejavu-extra)
# What making and checking the .deb needs besides (scripts/package).
WF_PACKAGE_PACKAGES=(dpkg-dev file fakeroot lintian desktop-file-utils appstream)

# What the browser build and its checks need besides (scripts/web, scripts/test-web); npm comes
# with Debian's nodejs only when no other Node.js brings its own.
WF_WEB_PACKAGES=(emscripten ninja-build python3 sox libsox-fmt-base chromium nodejs)

# How long apt waits for another apt's lock, in seconds.
WF_APT_LOCK_TIMEOUT=300

# wf_install_packages [PACKAGE…]: the game's packages and the ones named, those missing.
wf_install_packages() {
  local missing=()
  for p in "${WF_PACKAGES[@]}" "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then sudo=(sudo); else
      echo "These packages are missing and neither root nor sudo is available: ${missing[*]}" >&2
      exit 1
    fi
  fi
  export DEBIAN_FRONTEND=noninteractive
  # On a fresh machine unattended upgrades may hold the package lock: wait for it (up to five
  # minutes) rather than fail.
  local lock=(-o "DPkg::Lock::Timeout=$WF_APT_LOCK_TIMEOUT")
  "${sudo[@]}" apt-get "${lock[@]}" update -q
  "${sudo[@]}" apt-get "${lock[@]}" install -y -q --no-install-recommends "${missing[@]}"
}

# wf_install_web_packages: the browser build's packages (without the desktop ones).
wf_install_web_packages() {
  local WF_PACKAGES=()
  if command -v npm >/dev/null 2>&1; then wf_install_packages "${WF_WEB_PACKAGES[@]}"; else wf_install_packages "${WF_WEB_PACKAGES[@]}" npm; fi
}

# wf_build DIR [cmake options…]  (WF_JOBS, when set, caps the parallel jobs)
wf_build() {
  local dir="$1"; shift
  cmake -S "$WF_ROOT" -B "$dir" "$@"
  cmake --build "$dir" -j "${WF_JOBS:-$(nproc)}"
}
