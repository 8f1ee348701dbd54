#!/usr/bin/env bash
# Starts and stops the private headless LibreOffice that the Output tests write into:
#   office.sh start <folder> <soffice>   starts it on a pipe of its own, named in <folder>/pipe
#   office.sh stop <folder>              stops it by its process id
set -euo pipefail

command=$1
dir=$2

case "$command" in
start)
  soffice=$3
  rm -rf "$dir"
  mkdir -p "$dir/config" "$dir/profile"
  pipe="mobirun-test-$$-$RANDOM"
  echo "$pipe" >"$dir/pipe"
  # A profile and settings of its own, so that the user's LibreOffice is never touched.
  XDG_CONFIG_HOME="$dir/config" setsid "$soffice" --headless --invisible --norestore --nologo \
    --nodefault --nolockcheck "-env:UserInstallation=file://$dir/profile" \
    "--accept=pipe,name=$pipe;urp;" >"$dir/log" 2>&1 </dev/null &
  pid=$!
  echo "$pid" >"$dir/pid"
  # It answers once its pipe is there; a first start makes the profile, which takes seconds.
  for _ in $(seq 1 900); do
    if [[ -S "/tmp/OSL_PIPE_$(id -u)_$pipe" ]]; then
      echo "LibreOffice $pid listens on $pipe"
      exit 0
    fi
    if ! kill -0 "$pid" 2>/dev/null; then
      echo "LibreOffice ended before it listened:" >&2
      cat "$dir/log" >&2
      exit 1
    fi
    sleep 0.1
  done
  echo "LibreOffice did not listen on $pipe within 90 s" >&2
  kill -- "-$pid" 2>/dev/null || true
  exit 1
  ;;
stop)
  [[ -f "$dir/pid" ]] || exit 0
  pid=$(cat "$dir/pid")
  # Started as the leader of its own process group: the office and its helpers go together.
  kill -TERM -- "-$pid" 2>/dev/null || true
  for _ in $(seq 1 100); do
    kill -0 -- "-$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -KILL -- "-$pid" 2>/dev/null || true
  # A killed office leaves its pipe's socket behind.
  [[ -f "$dir/pipe" ]] && rm -f "/tmp/OSL_PIPE_$(id -u)_$(cat "$dir/pipe")"
  rm -rf "$dir/profile" "$dir/config" "$dir/pid"
  ;;
*)
  echo "usage: $0 start <folder> <soffice> | stop <folder>" >&2
  exit 2
  ;;
esac
