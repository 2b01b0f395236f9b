#!/usr/bin/env bash
# The client in a real window: under Xvfb, with SDL's X11 video driver, it logs in to the local demo world
# with tools/scripts/login.txt and saves the window's last frame, which must be the city (not a blank or
# an offscreen picture). Skips (77) only when no X server can be started here.
#   window-login.sh CLIENT LOCALSERVER SOURCE_ROOT
set -u
client=$1
localserver=$2
root=$3

skip() {
  echo "SKIP: $*"
  exit 77
}
fail() {
  echo "FAIL: $*"
  [[ -f "$work/client.log" ]] && tail -n 40 "$work/client.log"
  exit 1
}

# The X11 and GL driver libraries that SDL loads and unloads keep a few allocations to the end, which the leak
# checker of a sanitizer build reports without a frame of ours; the same client code runs leak-checked in the
# offscreen tests.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

command -v Xvfb >/dev/null 2>&1 || skip "Xvfb is not installed (scripts/setup installs Debian's xvfb package)"
work=$(mktemp -d)
xvfb_pid=
server_pid=
cleanup() {
  [[ -n "$server_pid" ]] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display itself and writes its number once it accepts clients.
Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 1 100); do
  [[ -s "$work/display" ]] && break
  kill -0 "$xvfb_pid" 2>/dev/null || break
  sleep 0.1
done
[[ -s "$work/display" ]] || skip "Xvfb could not start here: $(tail -n 3 "$work/xvfb.log" | tr '\n' ' ')"
display=":$(head -n 1 "$work/display" | tr -d '[:space:]')"

"$localserver" --port 0 --answers "$root/tools/localserver/answers" --config "$root/assets/ProjectConfig.json" \
  2>"$work/server.log" &
server_pid=$!
base=
for _ in $(seq 1 200); do
  base=$(sed -n 's/.*listening on \(http:[^ ]*\).*/\1/p' "$work/server.log" | head -n 1)
  [[ -n "$base" ]] && break
  kill -0 "$server_pid" 2>/dev/null || break
  sleep 0.05
done
[[ -n "$base" ]] || fail "the local server did not start: $(cat "$work/server.log")"
base=${base%/}

DISPLAY=$display SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy CLIENT_ASSETS="$root/assets" XDG_CONFIG_HOME="$work" \
  timeout 180 "$client" --size 1280x720 --config "serverSelector=$base/servers" \
  --input-script "$root/tools/scripts/login.txt" --screenshot "$work/window.png" >"$work/client.log" 2>&1
status=$?
[[ $status -eq 0 ]] || fail "the client ended with $status"
grep -q "drawing offscreen" "$work/client.log" && fail "the client fell back to offscreen drawing instead of a window"
[[ -s "$work/window.png" ]] || fail "no frame was saved"

# The saved frame: a PNG of the window's size with a picture on it (many colours, not one fill).
python3 - "$work/window.png" <<'PY' || fail "the saved frame is not the city's picture"
import struct, sys, zlib
data = open(sys.argv[1], "rb").read()
assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
pos, chunks = 8, {}
idat = b""
while pos < len(data):
    length, kind = struct.unpack(">I4s", data[pos:pos + 8])
    body = data[pos + 8:pos + 8 + length]
    if kind == b"IHDR":
        width, height, depth, colour = struct.unpack(">IIBB", body[:10])
    elif kind == b"IDAT":
        idat += body
    pos += 12 + length
print(f"frame {width}x{height}, depth {depth}, colour type {colour}")
assert (width, height) == (1280, 720), "the frame is not the window's size"
channels = {2: 3, 6: 4}[colour]
raw = zlib.decompress(idat)
stride = width * channels + 1
previous = bytearray(width * channels)
colours = set()
for y in range(height):
    kind, row = raw[y * stride], bytearray(raw[y * stride + 1:(y + 1) * stride])
    for i in range(len(row)):
        left = row[i - channels] if i >= channels else 0
        up = previous[i]
        if kind == 1:
            row[i] = (row[i] + left) & 255
        elif kind == 2:
            row[i] = (row[i] + up) & 255
        elif kind == 3:
            row[i] = (row[i] + (left + up) // 2) & 255
        elif kind == 4:
            corner = previous[i - channels] if i >= channels else 0
            p = left + up - corner
            pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
            row[i] = (row[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
    previous = row
    if y % 16 == 0:
        for x in range(0, width, 16):
            colours.add(bytes(row[x * channels:x * channels + 3]))
print(f"{len(colours)} colours sampled")
assert len(colours) > 20, "the frame is nearly one colour"
PY
echo "the client logged in within a window on $display and saved its frame"
