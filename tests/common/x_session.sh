# Sourced, with the test's arguments, by the tests that drive a program in a real window: skips
# the test (exit code 77) without the X tools, runs it again under a virtual X display when none
# is set, and makes a scratch folder the current directory, removed at the end together with the
# program whose process id the test keeps in `pid`.

for tool in Xvfb xvfb-run xdotool import; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
if [[ -z "${DISPLAY:-}" ]]; then
  exec xvfb-run -a -s "-screen 0 1600x1000x24 -wr" "$0" "$@"
fi

scratch=$(mktemp -d)
pid=
cleanup() {
  [[ -n "$pid" ]] && kill "$pid" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT
cd "$scratch"
export XDG_RUNTIME_DIR=$scratch PLATESHOP_VIDEO=sdl

# Runs the command until it succeeds; false after 30 seconds (a loaded machine, a build beside
# the tests, can take seconds).
eventually() {
  local deadline=$((SECONDS + 30))
  until "$@"; do
    (( SECONDS < deadline )) || return 1
    sleep 0.2
  done
}
