#!/bin/bash
# The mail servers of the mail tests, on 127.0.0.1, run as a CTest fixture:
#   mail_servers.sh start WORKDIR    make the certificates, start, wait until they answer
#   mail_servers.sh stop WORKDIR     TERM every server started, wait for it to end
# The servers are aiosmtpd (smtp_server.py) and dovecot (IMAP over TLS, its
# mailboxes filled by mailbox.py). They use free ports and write them into
# WORKDIR (smtp.ports, imap.ports), so test runs of other build trees are not
# disturbed. Their output goes to files in
# WORKDIR: a background child must not hold CTest's pipes.
# Dovecot's run folder (its sockets and pid file) is a private folder made with
# mktemp under /tmp and removed at stop: a socket's path holds at most 107
# bytes, and a build folder deep in a user's home or a CI runner's work folder
# would exceed it. WORKDIR/imap.run names that folder.
# Each server is a pair start_<name>/stop through its pid file; a new server is
# a new start function added to SERVERS.
set -u

HERE=$(cd "$(dirname "$0")" && pwd)
ACTION=${1:-}
WORK=${2:-}
SERVERS="smtp imap"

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
    # firma: the certificate that signs the certified-mail envelopes put into the mailboxes
    for name in server other firma; do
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

free_port() {
    /usr/bin/python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

# Dovecot with a configuration of its own (nothing from /etc/dovecot): IMAP over
# TLS only, on 127.0.0.1 only, the fixture's certificate, no delay or penalty
# after a wrong password. Every user name logs in with the one password (a
# users file would not do: dovecot reads it again at most once a second, and a
# test's new user would be refused); a test has a user of its own (mailbox.py
# new), whose mailboxes are folders under imap/mail/<user>/Maildir (INBOX
# included), so a name may hold a dot. As root the mail belongs to nobody; as another user, to
# that user.
# The run folder of an earlier run that ended without its stop.
remove_imap_run() {
    local run
    run=$(cat "$WORK/imap.run" 2>/dev/null) || return 0
    case "$run" in /tmp/torvenal-imap.*) rm -rf "$run" ;; esac
    rm -f "$WORK/imap.run"
}

start_imap() {
    remove_imap_run
    rm -rf "$WORK/imap" "$WORK/imap.ports"
    mkdir -p "$WORK/imap/state" "$WORK/imap/mail" || fail_start "cannot create $WORK/imap"
    local run port own="" no_chroot=""
    run=$(mktemp -d /tmp/torvenal-imap.XXXXXX) || fail_start "cannot create a run folder for dovecot under /tmp"
    chmod 755 "$run" # dovecot's login processes run as another user
    echo "$run" >"$WORK/imap.run"
    port=$(free_port) || fail_start "no free port for dovecot"
    if [ "$(id -u)" = 0 ]; then
        chown nobody:nogroup "$WORK/imap/mail"
        own="uid=nobody gid=nogroup"
    else
        own="uid=$(id -u) gid=$(id -g)"
        own_settings="default_internal_user = $(id -un)
default_internal_group = $(id -gn)
default_login_user = $(id -un)"
        no_chroot="chroot ="
    fi
    cat >"$WORK/imap/dovecot.conf" <<EOF
protocols = imap
listen = 127.0.0.1
base_dir = $run
state_dir = $WORK/imap/state
log_path = $WORK/imap/dovecot.log
ssl = required
ssl_cert = <$WORK/certs/server.crt
ssl_key = <$WORK/certs/server.key
disable_plaintext_auth = yes
auth_mechanisms = plain login
auth_failure_delay = 0
${own_settings:-}
passdb {
  driver = static
  args = password=Segreta!1
}
userdb {
  driver = static
  args = $own home=$WORK/imap/mail/%u
}
mail_location = maildir:~/Maildir:LAYOUT=fs:INBOX=~/Maildir/INBOX
namespace inbox {
  inbox = yes
  separator = /
}
service anvil {
  $no_chroot
  unix_listener anvil-auth-penalty {
    mode = 0
  }
}
service imap-login {
  $no_chroot
  inet_listener imap {
    port = 0
  }
  inet_listener imaps {
    address = 127.0.0.1
    port = $port
    ssl = yes
  }
}
EOF
    dovecot -n -c "$WORK/imap/dovecot.conf" >"$WORK/imap.out" 2>&1 \
        || fail_start "dovecot refuses its configuration (see $WORK/imap.out)"
    setsid dovecot -F -c "$WORK/imap/dovecot.conf" </dev/null >"$WORK/imap.out" 2>&1 &
    echo $! >"$WORK/imap.pid"
    echo "IMAPS=$port" >"$WORK/imap.ports"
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
        until answers "$port"; do
            alive "$name" || fail_start "$name ended at start (see $WORK/$name.out)"
            tries=$((tries + 1))
            [ $tries -lt 200 ] || fail_start "$name does not answer on $port"
            sleep 0.05
        done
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
    remove_imap_run
}

case "$ACTION" in
start)
    mkdir -p "$WORK" || fail "cannot create $WORK"
    WORK=$(cd "$WORK" && pwd) # the servers' configurations name their files from anywhere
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
