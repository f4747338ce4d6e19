#!/bin/bash
# The mail servers of the mail tests, on 127.0.0.1, run as a CTest fixture:
#   mail_servers.sh start WORKDIR    make the certificates, start, wait until they answer
#   mail_servers.sh stop WORKDIR     TERM every server started, wait for it to end
# The servers pick free ports and write them into WORKDIR (smtp.ports), so test
# runs of other build trees are not disturbed. Their output goes to files in
# WORKDIR: a background child must not hold CTest's pipes.
# Each server is a pair start_<name>/stop through its pid file; a new server is
# a new start function added to SERVERS.
set -u

HERE=$(cd "$(dirname "$0")" && pwd)
ACTION=${1:-}
WORK=${2:-}
SERVERS="smtp"

fail() { echo "mail_servers: $*" >&2; exit 1; }

[ -n "$ACTION" ] && [ -n "$WORK" ] || fail "usage: $0 start|stop WORKDIR"

alive() { [ -f "$WORK/$1.pid" ] && kill -0 "$(cat "$WORK/$1.pid")" 2>/dev/null; }

answers() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }

# The ports a server wrote, one NAME=PORT a line.
ports_of() { [ -f "$WORK/$1.ports" ] && cut -d= -f2 "$WORK/$1.ports"; }

# The IP SAN is what a client checks for 127.0.0.1; the names are those the
# tests route to 127.0.0.1.
SAN="subjectAltName=IP:127.0.0.1,DNS:localhost,DNS:*.prova.it,DNS:*.pec.prova.it"

make_certificates() {
    # made once, and again when the names change
    if [ "$(cat "$WORK/certs/san.txt" 2>/dev/null)" != "$SAN" ]; then
        rm -rf "$WORK/certs"
    fi
    mkdir -p "$WORK/certs"
    echo "$SAN" >"$WORK/certs/san.txt"
    # A second, unrelated certificate proves that a server signed by another
    # authority is refused.
    for name in server other; do
        [ -f "$WORK/certs/$name.crt" ] && continue
        openssl req -x509 -newkey rsa:2048 -nodes -days 3650 -subj "/CN=127.0.0.1" -addext "$SAN" \
            -keyout "$WORK/certs/$name.key" -out "$WORK/certs/$name.crt" >"$WORK/certs/$name.out" 2>&1 \
            || fail "openssl could not make $name.crt (see $WORK/certs/$name.out)"
    done
}

start_smtp() {
    rm -rf "$WORK/messages" "$WORK/smtp.ports"
    setsid /usr/bin/python3 "$HERE/smtp_server.py" "$WORK" "$WORK/certs/server.crt" "$WORK/certs/server.key" \
        </dev/null >"$WORK/smtp.out" 2>&1 &
    echo $! >"$WORK/smtp.pid"
}

# A server that does not come up stops the others too.
fail_start() { stop_all; fail "$@"; }

wait_for() {
    local name=$1 tries=0
    while [ ! -f "$WORK/$name.ports" ]; do
        alive "$name" || fail_start "$name ended at start (see $WORK/$name.out)"
        tries=$((tries + 1))
        [ $tries -lt 200 ] || fail_start "$name did not start in 10 s (see $WORK/$name.out)"
        sleep 0.05
    done
    for port in $(ports_of "$name"); do
        answers "$port" || fail_start "$name does not answer on $port"
    done
    alive "$name" || fail_start "$name ended at start (see $WORK/$name.out)"
}

stop_all() {
    local pids=""
    for name in $SERVERS; do
        if alive "$name"; then
            pids="$pids $(cat "$WORK/$name.pid")"
        fi
    done
    [ -n "$pids" ] && kill -TERM $pids 2>/dev/null
    for pid in $pids; do
        for _ in $(seq 100); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        kill -0 "$pid" 2>/dev/null && kill -KILL "$pid" 2>/dev/null
    done
    for name in $SERVERS; do rm -f "$WORK/$name.pid"; done
}

case "$ACTION" in
start)
    mkdir -p "$WORK" || fail "cannot create $WORK"
    # A server left by an earlier run would answer in the new one's place.
    for name in $SERVERS; do
        alive "$name" && fail "$name of an earlier run is still running (pid $(cat "$WORK/$name.pid")): stop it first"
        for port in $(ports_of "$name"); do
            answers "$port" && fail "port $port of an earlier $name still answers"
        done
    done
    make_certificates
    for name in $SERVERS; do "start_$name"; done
    for name in $SERVERS; do wait_for "$name"; done
    ;;
stop)
    stop_all
    ;;
*)
    fail "usage: $0 start|stop WORKDIR"
    ;;
esac
