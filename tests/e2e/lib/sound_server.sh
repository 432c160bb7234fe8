# A private sound server for the end-to-end tests: its socket, cookie and
# state in $XDG_RUNTIME_DIR and $HOME (the script's own, set before), a
# null sink "zel" at 48000 Hz, one channel, as its only output. Sourced by
# bash scripts after common.sh.
#
#   start_sound_server pulseaudio|pipewire   starts it; status 77 where it
#                                            does not start here
#   kill_sound_server                        SIGKILL to every process of it
#                                            (its sockets stay behind)
#   stop_sound_server, continue_sound_server SIGSTOP and SIGCONT to them
#   record_sink FILE                         records the sink's monitor into
#                                            FILE (s16le) in the background;
#                                            its process is $recorder

sound_server_group=
start_sound_server() {
  local server=$1 i
  case "$server" in
  pulseaudio)
    needs pulseaudio
    setsid pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit --log-target=stderr \
      -L module-native-protocol-unix -L "module-null-sink sink_name=zel rate=48000 channels=1" \
      >>"$work/server.log" 2>&1 &
    ;;
  pipewire)
    needs pipewire
    needs pipewire-pulse
    needs wireplumber
    needs dbus-run-session
    # PipeWire's session manager wants a session bus: one of its own.
    setsid dbus-run-session -- sh -c 'pipewire & wireplumber & pipewire-pulse & wait' >>"$work/server.log" 2>&1 &
    ;;
  *) echo "the sound server is pulseaudio or pipewire"; exit 2 ;;
  esac
  sound_server_group=$!
  at_exit 'kill_sound_server'
  for ((i = 0; i < 100; i++)); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
  pactl info >/dev/null 2>&1 || { echo "$server did not start here: skipped"; cat "$work/server.log"; exit 77; }
  if [ "$server" = pipewire ]; then
    pactl load-module module-null-sink sink_name=zel rate=48000 channels=1 >/dev/null || { echo "no null sink"; exit 1; }
    pactl set-default-sink zel
  fi
  # The server answers before its modules are all loaded: the sink there.
  for ((i = 0; i < 100; i++)); do pactl list short sinks 2>/dev/null | grep -q zel && break; sleep 0.05; done
}

kill_sound_server() {
  [ -n "$sound_server_group" ] || return 0
  kill -KILL -- "-$sound_server_group" 2>/dev/null
  wait "$sound_server_group" 2>/dev/null
  sound_server_group=
}

# SIGSTOP to every process of it, and SIGCONT: a server that stands still
# (its sockets there, nothing answered) and goes on.
stop_sound_server() { kill -STOP -- "-$sound_server_group"; }
continue_sound_server() { kill -CONT -- "-$sound_server_group"; }

recorder=
record_sink() {
  parec -d zel.monitor --format=s16le --rate=48000 --channels=1 --latency-msec=5 --raw >"$1" 2>>"$work/parec.log" &
  recorder=$!
  at_exit "kill $recorder"
}
