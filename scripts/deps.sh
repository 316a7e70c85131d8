# Sourced by the other scripts: makes sure the Debian packages the build needs are present.
# As root, missing packages are installed with apt-get; otherwise the exact command is printed.

DOZUV_PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libraptor2-dev libserd-dev libxml2-dev zlib1g-dev liblzma-dev libutf8proc-dev
  nlohmann-json3-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  python3 python3-dev pybind11-dev xz-utils gzip
)

dozuv_ensure_packages() {
  local missing=() pkg
  for pkg in "${DOZUV_PACKAGES[@]}" "$@"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'ok installed'; then
      missing+=("$pkg")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing missing packages: ${missing[*]}" >&2
    DEBIAN_FRONTEND=noninteractive apt-get update -qq &&
      DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
  else
    echo "Missing Debian packages. Install them with:" >&2
    echo "  sudo apt-get install -y ${missing[*]}" >&2
    return 1
  fi
}

dozuv_jobs() {
  nproc 2>/dev/null || echo 2
}
