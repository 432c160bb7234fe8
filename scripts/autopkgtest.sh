#!/usr/bin/env bash
# The packages' own tests (debian/tests) on the packages make deb built, run
# by autopkgtest's null runner: they are installed on this machine for
# them (as root), and removed again afterwards unless they were installed
# before. A package manager that holds dpkg's lock meanwhile (PackageKit,
# unattended upgrades, another build's set-up) is waited for, up to 10
# minutes, at the start and by every apt-get the tests run, instead of
# failing on it.
#   scripts/autopkgtest.sh DEB_FOLDER
set -euo pipefail
dir=${1:?usage: autopkgtest.sh DEB_FOLDER}
changes=$(ls "$dir"/zelplay_*.changes 2>/dev/null | head -1)
[ -n "$changes" ] || { echo "no package in $dir: make deb builds it" >&2; exit 1; }
echo "make autopkgtest installs the packages zelplay and zelplay-web on this machine (autopkgtest's null runner)"
echo "for its tests, and removes it again afterwards unless it was installed before."

wait_limit=600
# True once no process holds dpkg's locks (fcntl locks, as dpkg and apt
# take them): taken and given back at once.
locks_free() {
  python3 - /var/lib/dpkg/lock-frontend /var/lib/dpkg/lock <<'PY'
import fcntl, os, sys
for path in sys.argv[1:]:
    try:
        fd = os.open(path, os.O_RDWR | os.O_CREAT, 0o640)
    except OSError:
        continue
    try:
        fcntl.lockf(fd, fcntl.LOCK_EX | fcntl.LOCK_NB)
    except OSError:
        sys.exit(1)
    finally:
        os.close(fd)
PY
}
if ! locks_free; then
  echo "Waiting for the package manager that holds dpkg's lock (up to 10 minutes)."
  for ((waited = 0; waited < wait_limit; waited++)); do
    sleep 1
    locks_free && break
  done
fi

# Every apt-get autopkgtest runs waits for the lock too: the system's
# configuration with the lock's time limit added (apt reads APT_CONFIG in
# place of /etc/apt/apt.conf, and the parts in apt.conf.d as ever).
apt_config=$(mktemp)
trap 'rm -f "$apt_config"' EXIT
[ ! -f /etc/apt/apt.conf ] || cat /etc/apt/apt.conf >"$apt_config"
echo "DPkg::Lock::Timeout \"$wait_limit\";" >>"$apt_config"
export APT_CONFIG=$apt_config

# zelplay-web is purged (its Apache configuration enabled by the package
# goes with it).
installed_before() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "ok installed"; }
before=()
for p in zelplay zelplay-web; do ! installed_before "$p" || before+=("$p"); done
status=0
autopkgtest "$changes" -- null || status=$?
[[ " ${before[*]} " == *" zelplay "* ]] || apt-get remove -y zelplay >/dev/null 2>&1 || true
[[ " ${before[*]} " == *" zelplay-web "* ]] || apt-get purge -y zelplay-web >/dev/null 2>&1 || true
exit "$status"
