# Shared by scripts/run, scripts/test and scripts/db-init. Source it; do not run it.
# shellcheck shell=bash

BRIXEL_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
PG_BIN=/usr/lib/postgresql/15/bin

BRIXEL_PACKAGES=(
  g++ clang make cmake ninja-build pkg-config lld
  qt6-base-dev libpq-dev libgtest-dev
  postgresql-15 fonts-wqy-microhei xvfb xauth poppler-utils
  libxlsxwriter-dev libfreexl-dev zlib1g-dev libsodium-dev
  liborcus-dev libixion-dev libboost-dev
  qt6-translations-l10n
  python3-pyatspi at-spi2-core dbus xdotool
  tzdata
)
# clang: the compiler new build trees take (compiler_args); it compiles this tree in about
# 0.7 of the time g++ takes. lld: the linker the build prefers (it falls back to gold without it).
# qt6-translations-l10n: Qt's own dialogs in Chinese. python3-pyatspi, at-spi2-core, dbus,
# xdotool: the end-to-end tests drive the program on Xvfb through the accessibility bus.
# tzdata: the tests run the program in the databases' time zone (scripts/test).

log() { printf '%s\n' "$*" >&2; }
die() { printf 'error: %s\n' "$*" >&2; exit 1; }

is_root() { [ "$(id -u)" -eq 0 ]; }

# Installs the Debian packages that are missing; a warm machine pays nothing. As root with
# apt-get; otherwise through sudo: at once where it needs no password, else asking for the
# password on the terminal. With no terminal to ask on, no sudo, or a sudo that refuses, it
# says so and names the one command to run as root, before installing anything.
ensure_packages() {
  local missing=() p
  for p in "${BRIXEL_PACKAGES[@]}"; do
    dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  log "missing Debian packages: ${missing[*]}"
  local sudo=() why=
  if ! is_root; then
    if ! command -v sudo >/dev/null; then
      why="sudo is not installed"
    elif sudo -n true 2>/dev/null; then
      sudo=(sudo -n)
    elif ! have_terminal; then
      why="there is no terminal for sudo to ask for your password on"
    else
      log "sudo asks for your password to install them"
      if sudo -v; then sudo=(sudo); else why="sudo refused"; fi
    fi
  fi
  if [ -n "$why" ]; then
    log "cannot install them: $why. Run as root, then start this again:"
    log "  apt-get install --no-install-recommends ${missing[*]}"
    exit 1
  fi
  log "installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -qq >/dev/null || die "apt-get update failed"
  "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null \
    || die "apt-get install failed"
}

# Whether this process has a terminal that sudo can ask a password on (it reads /dev/tty,
# not standard input: started from a desktop menu or a service, there is none).
have_terminal() { (: </dev/tty) 2>/dev/null; }

# The compiler of a new build tree, as cmake arguments into the array named $1: the one the
# caller's environment names (CMAKE_CXX_COMPILER, or CXX, which cmake reads itself), else
# clang++ when it is installed, else cmake's default (g++). A tree keeps the compiler it was
# configured with.
compiler_args() {
  local -n args=$1
  args=()
  if [ -n "${CMAKE_CXX_COMPILER:-}" ]; then
    args=(-DCMAKE_CXX_COMPILER="$CMAKE_CXX_COMPILER")
  elif [ -z "${CXX:-}" ] && command -v clang++ >/dev/null; then
    args=(-DCMAKE_CXX_COMPILER=clang++)
  fi
}

# Configures and builds into $1 with build type $2; extra arguments go to cmake.
build_tree() {
  local dir=$1 type=$2
  shift 2
  local gen=() compiler
  command -v ninja >/dev/null && gen=(-G Ninja)
  if [ ! -f "$dir/CMakeCache.txt" ]; then
    compiler_args compiler
    cmake -S "$BRIXEL_ROOT" -B "$dir" "${gen[@]}" "${compiler[@]}" -DCMAKE_BUILD_TYPE="$type" "$@" >/dev/null \
      || die "cmake configure failed"
  fi
  local targets=()
  # BRIXEL_BUILD_TARGETS="a b": build only those targets (work on one area at a time);
  # BRIXEL_BUILD_JOBS=N: N compilers at once (default: one per core)
  for t in ${BRIXEL_BUILD_TARGETS:-}; do targets+=(--target "$t"); done
  cmake --build "$dir" --parallel "${BRIXEL_BUILD_JOBS:-$(nproc)}" "${targets[@]}" || die "build failed"
}

# Runs a PostgreSQL server program; as root through the postgres account (it refuses root).
as_pg() {
  if is_root; then
    (cd / && /usr/sbin/runuser -u postgres -- "$@")
  else
    "$@"
  fi
}

# Prints a free TCP port on 127.0.0.1, probing from $1 up (default: a random start above
# 55432, so that test runs started together rarely race for one port).
free_port() {
  local port=${1:-$((55432 + RANDOM % 2000))}
  while (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; do
    port=$((port + 1))
  done
  echo "$port"
}

# Creates a cluster in $1/data with its socket in $1 (the folder must exist).
cluster_init() {
  local dir=$1 port=$2 extra=${3:-}
  if is_root; then
    chown postgres "$dir"
    chmod 700 "$dir"
  fi
  as_pg "$PG_BIN/initdb" -D "$dir/data" -U postgres --auth=trust --encoding=UTF8 \
    --locale=C.UTF-8 --no-sync >/dev/null || die "initdb failed"
  cat >>"$dir/data/postgresql.conf" <<CONF
listen_addresses = '127.0.0.1'
port = $port
unix_socket_directories = '$dir'
max_connections = 200
$extra
CONF
}

cluster_start() {
  local dir=$1
  as_pg "$PG_BIN/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 start >/dev/null \
    || { cat "$dir/server.log" >&2 2>/dev/null; die "PostgreSQL did not start"; }
}

cluster_stop() {
  local dir=$1 mode=${2:-fast}
  [ -f "$dir/data/postmaster.pid" ] || return 0
  as_pg "$PG_BIN/pg_ctl" -D "$dir/data" -m "$mode" -w stop >/dev/null 2>&1 || true
}

cluster_port() {
  sed -n "s/^port = \([0-9]*\)$/\1/p" "$1/data/postgresql.conf" | tail -1
}
