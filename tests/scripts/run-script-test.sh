#!/usr/bin/env bash
# scripts/run's own behaviour, in a copy of the script beside stand-ins: a cmake that builds or fails as told,
# a client that records how it was started and exits as told, a local server that listens or finds its port
# taken. Nothing is built; each case takes a fraction of a second.
set -uo pipefail

source_root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap '[[ -n "${KEEP:-}" ]] || rm -rf "$work"' EXIT
failures=0

fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

# A checkout with the real scripts/run and stand-ins for everything it starts.
make_tree() {
  local tree=$work/tree
  rm -rf "$tree" "$work/bin" "$work/stubs"
  mkdir -p "$tree/scripts" "$tree/assets" "$tree/tools/localserver/answers" "$work/bin" "$work/stubs"
  cp "$source_root/scripts/run" "$tree/scripts/run"
  printf '#!/usr/bin/env bash\nexit 0\n' >"$tree/scripts/setup"
  chmod +x "$tree/scripts/setup"

  # The client: records its folder, arguments and environment, exits with STUB_CLIENT_STATUS.
  cat >"$work/stubs/skarde_client" <<'EOF'
#!/usr/bin/env bash
if [[ "${1:-}" == --help ]]; then echo "Usage: skarde_client [options]"; exit 0; fi
{ echo "pwd=$PWD"; echo "args=$*"; echo "video=${SDL_VIDEODRIVER:-}"; } >"$STUB_RECORD"
# The server may be gone before the client ends: the script's status must still be the client's.
if [[ -n "${STUB_KILL_SERVER:-}" ]]; then kill "$(cat "$STUB_RECORD.pid")"; sleep 0.2; fi
exit "${STUB_CLIENT_STATUS:-0}"
EOF
  # The local server: listens, or reports its port taken (STUB_PORT_TAKEN).
  cat >"$work/stubs/skarde_localserver" <<'EOF'
#!/usr/bin/env bash
echo "$*" >"$STUB_RECORD.server"
echo "$$" >"$STUB_RECORD.pid"
if [[ -n "${STUB_PORT_TAKEN:-}" ]]; then
  echo "LocalServer: cannot listen on 127.0.0.1:8080: Address already in use" >&2
  exit 1
fi
echo "skarde_localserver: listening" >&2
exec sleep 30
EOF
  # cmake: configuring does nothing; building prints ninja's status lines, then puts the stand-ins in place,
  # or fails with a compiler error (STUB_BUILD=fail).
  cat >"$work/bin/cmake" <<EOF
#!/usr/bin/env bash
[[ "\$1" == --build ]] || exit 0
echo "[1/3] Building CXX object app/CMakeFiles/skarde_client.dir/main.cpp.o"
if [[ "\${STUB_BUILD:-ok}" == fail ]]; then
  echo "FAILED: app/CMakeFiles/skarde_client.dir/main.cpp.o"
  echo "/src/app/main.cpp:12:3: error: 'frobnicate' was not declared in this scope"
  echo "ninja: build stopped: subcommand failed."
  exit 1
fi
echo "[2/3] Linking CXX executable tools/localserver/skarde_localserver"
echo "[3/3] Linking CXX executable app/skarde_client"
mkdir -p "$tree/build/run/app" "$tree/build/run/tools/localserver"
cp "$work/stubs/skarde_client" "$tree/build/run/app/skarde_client"
cp "$work/stubs/skarde_localserver" "$tree/build/run/tools/localserver/skarde_localserver"
chmod +x "$tree/build/run/app/skarde_client" "$tree/build/run/tools/localserver/skarde_localserver"
EOF
  chmod +x "$work/bin/cmake" "$work/stubs/"*
}

# Runs the copied script from the folder $work/caller with a display unless told otherwise; sets `out`
# (stdout and stderr) and `status`.
run() {
  mkdir -p "$work/caller"
  out=$(cd "$work/caller" && env PATH="$work/bin:$PATH" STUB_RECORD="$work/record" "$@" 2>&1)
  status=$?
}
expect_in() { [[ "$out" == *"$1"* ]] || fail "$2: output lacks \"$1\":"$'\n'"$out"; }
record() { cat "$work/record" 2>/dev/null; }

# The first build says it takes minutes and shows its progress; the client starts in the caller's folder
# against the local server on 8080.
make_tree
run env DISPLAY=:0 "$work/tree/scripts/run"
[[ $status -eq 0 ]] || fail "first run: status $status: $out"
expect_in "first build" "first run"
expect_in "several minutes" "first run"
expect_in "building" "first run"
[[ "$(record)" == *"pwd=$work/caller"* ]] || fail "the client runs in the caller's folder: $(record)"
[[ "$(cat "$work/record.server")" == *"--port 8080"* ]] || fail "the local server is on 8080"
# A second run builds nothing new and says nothing about a first build.
run env DISPLAY=:0 "$work/tree/scripts/run"
[[ "$out" != *"first build"* ]] || fail "a later run is no first build: $out"

# A change that does not compile: the compiler's error and a clear last line, no client started.
rm -f "$work/record"
run env DISPLAY=:0 STUB_BUILD=fail "$work/tree/scripts/run"
[[ $status -ne 0 ]] || fail "a failed build exits non-zero"
expect_in "error: 'frobnicate' was not declared" "failed build"
[[ "$(printf '%s\n' "$out" | tail -n 1)" == *"the build failed"* ]] || fail "the last line says the build failed: $out"
[[ ! -e "$work/record" ]] || fail "no client after a failed build"

# No display and no --headless: stop at once, before building, with the way to run headless.
make_tree
run env -u DISPLAY -u WAYLAND_DISPLAY "$work/tree/scripts/run"
[[ $status -ne 0 ]] || fail "no display: exits non-zero"
expect_in "no display" "no display"
expect_in "--headless" "no display"
[[ ! -e "$work/tree/build/run/app/skarde_client" ]] || fail "no display: nothing is built"
# Headless without a display runs, offscreen.
run env -u DISPLAY -u WAYLAND_DISPLAY "$work/tree/scripts/run" --headless --frames 3
[[ $status -eq 0 ]] || fail "headless without a display: status $status: $out"
[[ "$(record)" == *"video=offscreen"* ]] || fail "headless without a display draws offscreen: $(record)"

# The script's status is the client's, whether the server is still there or already gone.
for case in "0 1" "3 " "0 "; do
  read -r want kill <<<"$case"
  run env DISPLAY=:0 STUB_CLIENT_STATUS="$want" STUB_KILL_SERVER="$kill" "$work/tree/scripts/run"
  [[ $status -eq $want ]] || fail "client status $want (server killed: ${kill:-no}) gave $status: $out"
done

# A real server given on the command line or in SKARDE_SERVER: no local server, the client gets it.
for given in "--server https://game.example/" "SKARDE_SERVER=https://game.example/"; do
  rm -f "$work/record.server"
  if [[ $given == --server* ]]; then
    run env DISPLAY=:0 "$work/tree/scripts/run" $given
  else
    run env DISPLAY=:0 "$given" "$work/tree/scripts/run"
  fi
  [[ $status -eq 0 ]] || fail "$given: status $status: $out"
  [[ ! -e "$work/record.server" ]] || fail "$given: no local server starts"
  [[ "$(record)" == *"--server https://game.example/"* ]] || fail "$given: the client gets the server: $(record)"
done

# Port taken: say which option or variable picks another; the chosen port reaches server and client.
run env DISPLAY=:0 STUB_PORT_TAKEN=1 "$work/tree/scripts/run"
[[ $status -ne 0 ]] || fail "port taken: exits non-zero"
expect_in "port 8080 is taken" "port taken"
expect_in "--local-port" "port taken"
expect_in "SKARDE_LOCAL_PORT" "port taken"
for chosen in "--local-port 9191" "SKARDE_LOCAL_PORT=9191"; do
  if [[ $chosen == --* ]]; then
    run env DISPLAY=:0 "$work/tree/scripts/run" $chosen
  else
    run env DISPLAY=:0 "$chosen" "$work/tree/scripts/run"
  fi
  [[ "$(cat "$work/record.server")" == *"--port 9191"* ]] || fail "$chosen: the server's port"
  [[ "$(record)" == *"serverSelector=http://127.0.0.1:9191/servers"* ]] || fail "$chosen: the client's list: $(record)"
  [[ "$(record)" != *"--local-port"* ]] || fail "$chosen: the script's own option stays with the script"
done

# --first-login stays with the script and reaches the local server.
run env DISPLAY=:0 "$work/tree/scripts/run" --first-login
[[ "$(cat "$work/record.server")" == *"--first-login"* ]] || fail "--first-login reaches the server"
[[ "$(record)" != *"--first-login"* ]] || fail "--first-login is not the client's"

# --help: the script's options and variables, then the client's, even without a display.
run env -u DISPLAY -u WAYLAND_DISPLAY "$work/tree/scripts/run" --help
[[ $status -eq 0 ]] || fail "--help: status $status"
for word in --first-login --local-port SKARDE_SERVER SKARDE_LOCAL_PORT CLIENT_ASSETS "Usage: skarde_client"; do
  expect_in "$word" "--help"
done

if [[ $failures -gt 0 ]]; then
  echo "$failures failure(s)" >&2
  exit 1
fi
echo "scripts/run: every case passed"
