#!/usr/bin/env bash
# The real menu and game on a terminal (tmux), run as a user that
# permissions stop: the hand-off file in a read-only folder, a read-only
# hand-off file, a folder removed and made again while the menu waits on a
# fault, while it waits at its prompt and while the game runs, a folder
# that stays gone, a link under the file's name read by the game, and a
# file system with no inode left. Run as root (who passes every
# permission check) it copies the programs to a place of their own, makes
# the full file system in a mount namespace of its own, and runs again as
# the user nobody; without root the full file system is left out.
#
#   handoff_folder_e2e.sh BIN_DIR
#
# Exit status 77 (skipped) when tmux is missing, or when run as root
# without a way to become nobody.
set -uo pipefail

bin=$(cd "${1:?usage: handoff_folder_e2e.sh BIN_DIR}" && pwd)
[ -x "$bin/zelpick" ] && [ -x "$bin/zelplay" ] || { echo "programs not built in $bin"; exit 1; }

if [ "$(id -u)" = 0 ]; then
  command -v setpriv >/dev/null 2>&1 && id nobody >/dev/null 2>&1 &&
    setpriv --reuid=nobody --regid="$(id -gn nobody)" --clear-groups true 2>/dev/null ||
    { echo "cannot run as nobody: skipped"; exit 77; }
  copy=$(mktemp -d)
  trap 'rm -rf "$copy"' EXIT
  # The programs and the console host in the installed layout, and this
  # script with its library, where nobody may run them: the tree they came
  # from may lie in a folder nobody cannot enter.
  cp -a "$bin" "$copy/bin"
  cp -a "$bin/../libexec" "$copy/libexec"
  cp -a "$(dirname "$0")" "$copy/e2e"
  chmod -R a+rX "$copy"
  again=(setpriv --reuid=nobody --regid="$(id -gn nobody)" --clear-groups
    env HOME=/tmp ${LSAN_OPTIONS:+LSAN_OPTIONS=$LSAN_OPTIONS} ${ASAN_OPTIONS:+ASAN_OPTIONS=$ASAN_OPTIONS}
    bash "$copy/e2e/$(basename "$0")" "$copy/bin")
  # A file system with no inode left, in a mount namespace of the test's
  # own: a folder with the hand-off file and one without, then filled up.
  if command -v unshare >/dev/null 2>&1 && unshare --mount --propagation private true 2>/dev/null; then
    unshare --mount --propagation private bash -c '
      full=$1
      shift
      mkdir "$full" && mount -t tmpfs -o size=256k,nr_inodes=16,mode=0755 tmpfs "$full" || exit 1
      mkdir "$full/with" "$full/without"
      printf "1\r\n" >"$full/with/Zelplay.DAT"
      i=0
      while : 2>/dev/null >"$full/filler$i"; do i=$((i + 1)); done
      chown -R nobody "$full"
      HANDOFF_FULL_FOLDER=$full exec "$@"' full "$copy/full" "${again[@]}"
  else
    "${again[@]}"
  fi
  exit $?
fi

# $work, tm, fail, wait_for and finish.
source "$(dirname "$0")/lib/tmux.sh"

# The screen without blanks, so that the test does not depend on how wide
# the terminal draws a character cell.
screen() { tm capture-pane -t e2e -p | tr -d ' '; }

folder="$work/pupil"
status="$work/status"
# The pupil's folder writable again, so that it can be removed.
at_exit 'chmod -R u+rwx "$work"'

# Starts a program of the two in the pupil's folder (or the one named), in
# a fresh terminal; the shell writes its exit status to $status.
start() {
  local in=${2:-$folder}
  rm -f "$status"
  tm_fresh_session -d -s e2e -x 80 -y 30 -c "$in" \
    "'$bin/$1' 2>>'$work/err.txt'; echo \"ended \$?\" > '$status'; sleep 60"
}

# Waits (up to 10 s) for the program to end; its status is in $status.
ended() {
  local i
  for ((i = 0; i < 200; i++)); do
    [ -s "$status" ] && { cat "$status"; return 0; }
    sleep 0.05
  done
  echo "still running"
}

hex() { od -An -tx1 "$1" | tr -d ' \n'; }
inode() { stat -c %i "$1"; }

# 1. A teacher's prepared folder: the pupil may not make files in it, but
# may write the hand-off file there. The menu empties it where it stands,
# the game reads the choice, F2 brings the menu back.
mkdir "$folder"
printf '1\r\n' >"$folder/Zelplay.DAT"
chmod 555 "$folder"
before=$(inode "$folder/Zelplay.DAT")
start zelpick
wait_for "select->:" "the menu in a read-only folder"
[ "$(hex "$folder/Zelplay.DAT")" = "" ] || fail "the file in the read-only folder was not emptied"
tm send-keys -t e2e 1
wait_for "F2=MENU" "the game after the choice in a read-only folder"
wait_for "\+ADD\+" "addition problems"
[ "$(hex "$folder/Zelplay.DAT")" = 320d0a ] || fail "choice 1 left $(hex "$folder/Zelplay.DAT")"
tm send-keys -t e2e F2
wait_for "select->:" "the menu again after F2"
tm send-keys -t e2e 4
[ "$(ended)" = "ended 0" ] || fail "the menu in a read-only folder did not end with status 0"
[ "$(inode "$folder/Zelplay.DAT")" = "$before" ] || fail "the file in the read-only folder was replaced"
[ "$(ls -A "$folder")" = Zelplay.DAT ] || fail "left in the read-only folder: $(ls -A "$folder")"

# 2. A read-only hand-off file in a writable folder: write-protected, left
# as it is; once it may be written, the retry goes on to the menu.
chmod 755 "$folder"
printf '2\r\n' >"$folder/Zelplay.DAT"
chmod 444 "$folder/Zelplay.DAT"
before=$(inode "$folder/Zelplay.DAT")
start zelpick
wait_for "DiskWriteProtect" "the write-protect message for a read-only file"
[ "$(hex "$folder/Zelplay.DAT")" = 320d0a ] && [ "$(inode "$folder/Zelplay.DAT")" = "$before" ] ||
  fail "the read-only file was changed or replaced"
chmod 644 "$folder/Zelplay.DAT"
tm send-keys -t e2e Space
wait_for "select->:" "the menu once the file may be written"
[ "$(hex "$folder/Zelplay.DAT")" = "" ] || fail "the file was not emptied after the retry"
tm send-keys -t e2e 4
[ "$(ended)" = "ended 0" ] || fail "the menu did not end with status 0 after the retry"

# 3. The folder is removed while the menu waits on a fault and made again
# under its name: the retry enters the new folder by its path, the choice is
# written there and the game reads it there.
rm -f "$folder/Zelplay.DAT"
chmod 555 "$folder"
start zelpick
wait_for "DiskWriteProtect" "the write-protect message for a read-only folder"
rmdir "$folder" && mkdir "$folder"
tm send-keys -t e2e Space
wait_for "select->:" "the menu in the folder made again"
[ -f "$folder/Zelplay.DAT" ] && [ "$(hex "$folder/Zelplay.DAT")" = "" ] || fail "no empty file in the folder made again"
tm send-keys -t e2e 2
wait_for "F2=MENU" "the game started from the folder made again"
wait_for "-SUB-" "subtraction problems"
[ "$(hex "$folder/Zelplay.DAT")" = 310d0a ] || fail "choice 2 left $(hex "$folder/Zelplay.DAT")"
tm send-keys -t e2e F2
wait_for "select->:" "the menu again after F2"
tm send-keys -t e2e 4
[ "$(ended)" = "ended 0" ] || fail "the menu did not end with status 0 in the folder made again"

# 4. A folder that stays gone: "Disk not Ready" after every key, until it
# is there again.
rm -f "$folder/Zelplay.DAT"
chmod 555 "$folder"
start zelpick
wait_for "DiskWriteProtect" "the write-protect message"
rmdir "$folder"
tm send-keys -t e2e Space
wait_for "DisknotReady" "the not-ready message for a folder that is gone"
screen | grep -q "DiskWriteProtect" && fail "the write-protect message is still there"
tm send-keys -t e2e Space
sleep 0.3
wait_for "DisknotReady" "the not-ready message again"
screen | grep -q "select->:" && fail "the menu came up without its folder"
mkdir "$folder"
tm send-keys -t e2e Space
wait_for "select->:" "the menu once the folder is there again"
tm send-keys -t e2e 4
[ "$(ended)" = "ended 0" ] || fail "the menu did not end with status 0 once the folder was back"
[ "$(hex "$folder/Zelplay.DAT")" = "" ] || fail "no empty file in the folder that came back"

# 5. The folder is removed and made again while the menu waits at its
# prompt, with no fault (a teacher resetting a class's folders): the choice
# goes into the new folder and the game reads it there; made again while
# the game runs, the menu comes back in the new one. Removed and not yet
# made again, the hand-over is "Disk not Ready" until the folder is back.
rm -f "$folder/Zelplay.DAT"
start zelpick
wait_for "select->:" "the menu in its folder"
rm -rf "$folder" && mkdir "$folder"
tm send-keys -t e2e 1
wait_for "F2=MENU" "the game after the folder was made again at the prompt"
wait_for "\+ADD\+" "addition problems read in the folder made again"
[ "$(hex "$folder/Zelplay.DAT")" = 320d0a ] || fail "choice 1 left $(hex "$folder/Zelplay.DAT") in the folder made again"
rm -rf "$folder" && mkdir "$folder"
tm send-keys -t e2e F2
wait_for "select->:" "the menu after F2 in the folder made again during the game"
[ -f "$folder/Zelplay.DAT" ] && [ "$(hex "$folder/Zelplay.DAT")" = "" ] ||
  fail "no empty file in the folder made again during the game"
rm -rf "$folder"
tm send-keys -t e2e 3
wait_for "DisknotReady" "the not-ready message at the hand-over without a folder"
mkdir "$folder"
tm send-keys -t e2e Space
wait_for "F2=MENU" "the game once the folder is back"
[ "$(hex "$folder/Zelplay.DAT")" = 300d0a ] || fail "choice 3 left $(hex "$folder/Zelplay.DAT") in the folder that came back"
tm send-keys -t e2e F2
wait_for "select->:" "the menu again after F2"
tm send-keys -t e2e 4
[ "$(ended)" = "ended 0" ] || fail "the menu did not end with status 0 after the folder was made again"

# 6. A symbolic link under the file's name, to a good file beside it: the
# game reads through it; the menu then replaces the link and never writes to
# what it pointed to.
printf '1\r\n' >"$folder/choice"
ln -sf choice "$folder/Zelplay.DAT"
start zelplay
wait_for "F2=MENU" "the game through a link"
wait_for "-SUB-" "the choice read through the link"
tm send-keys -t e2e F2
wait_for "select->:" "the menu after the game"
[ -f "$folder/Zelplay.DAT" ] && [ ! -L "$folder/Zelplay.DAT" ] || fail "the link under the file's name is still there"
[ "$(hex "$folder/choice")" = 310d0a ] || fail "the file the link pointed to was written to"
tm send-keys -t e2e 4
[ "$(ended)" = "ended 0" ] || fail "the menu did not end with status 0"

# A FIFO at the link's end: refused at once, the game does not hang.
rm -f "$folder/Zelplay.DAT"
mkfifo "$folder/pipe"
ln -s pipe "$folder/Zelplay.DAT"
start zelplay
wait_for "Path/Fileaccesserror" "the refusal of a FIFO"
tm send-keys -t e2e Space
[ "$(ended)" = "ended 1" ] || fail "the game did not end with status 1 after the refusal"

# 7. No inode left on the file system: the file there is emptied where it
# stands; without one, the disk is full, which ends the menu.
full=${HANDOFF_FULL_FOLDER:-}
if [ -n "$full" ]; then
  : 2>/dev/null >"$full/probe" && fail "the full file system took a new file"
  before=$(inode "$full/with/Zelplay.DAT")
  start zelpick "$full/with"
  wait_for "select->:" "the menu with no inode left"
  [ "$(hex "$full/with/Zelplay.DAT")" = "" ] || fail "the file was not emptied with no inode left"
  tm send-keys -t e2e 1
  wait_for "F2=MENU" "the game with no inode left"
  [ "$(hex "$full/with/Zelplay.DAT")" = 320d0a ] || fail "choice 1 left $(hex "$full/with/Zelplay.DAT") with no inode left"
  tm send-keys -t e2e F2
  wait_for "select->:" "the menu again after F2"
  tm send-keys -t e2e 4
  [ "$(ended)" = "ended 0" ] || fail "the menu with no inode left did not end with status 0"
  [ "$(inode "$full/with/Zelplay.DAT")" = "$before" ] || fail "the file was replaced with no inode left"
  start zelpick "$full/without"
  wait_for "UndefinedError" "the fault of a full disk"
  tm send-keys -t e2e Space
  [ "$(ended)" = "ended 1" ] || fail "the menu did not end with status 1 on a full disk"
  grep -q "zelpick: Disk full" "$work/err.txt" || fail "no \"Disk full\" on standard error"
else
  echo "no file system without inodes can be made here: that case is left out"
fi

finish "hand-off folder cases passed as $(id -un)"
