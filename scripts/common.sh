# Shared by scripts/run and scripts/test: installs what the build needs from
# Debian's packages when it is missing, and configures and builds the project.

MORVANT_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

MORVANT_PACKAGES=(
  g++ cmake make pkg-config
  qt6-base-dev qt6-svg-dev qt6-qpa-plugins libgl-dev
  libpng-dev nlohmann-json3-dev libfmt-dev libfast-float-dev googletest libgtest-dev libgmock-dev libbenchmark-dev libngspice0-dev
  fonts-ipafont-mincho fonts-ipafont-gothic qt6-translations-l10n qt6-l10n-tools
  gettext python3
)
# What scripts/web builds the browser page with; scripts/test also drives it in Chromium.
MORVANT_WEB_PACKAGES=(
  emscripten cmake make nlohmann-json3-dev libfmt-dev libfast-float-dev libngspice0-dev fonts-ipafont-mincho fonttools
  gettext python3
)

# Installs the Debian packages named that are not installed yet.
ensure_packages() {
  local missing=()
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing Debian packages: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# configure_and_build BUILD_DIR [cmake options...]
configure_and_build() {
  local dir="$1"
  shift
  cmake -S "$MORVANT_ROOT" -B "$dir" "$@" >/dev/null
  cmake --build "$dir" -j "$(nproc)"
}
