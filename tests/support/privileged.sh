#!/usr/bin/env bash
# Runs a test whose rows give files to other users, become them or mount a file system of
# their own: as it is for root; for anyone else as root of a user and mount namespace of its
# own, with the user's subordinate IDs (/etc/subuid and /etc/subgid, through newuidmap) as
# the other users, or without other users where those are missing. Rows that still cannot
# run are skipped, each saying why, and scripts/test.sh lists them.
# Usage: privileged.sh PROGRAM [ARGUMENT...]
set -euo pipefail
if [ "${1:-}" = --inside ]; then
    shift
    # In the namespace the machine's own folders belong to no user it knows, and the
    # handover rightly refuses a path through folders of an unknown owner: the test runs
    # under a root folder of the namespace's root, with the machine's folders mounted in it
    # and, for its temporary files, a shared folder of the namespace's root.
    top=$(mktemp -d)
    mount -t tmpfs -o mode=0755 jessamar-root "$top"
    for entry in /*; do
        name=${entry#/}
        if [ -L "$entry" ]; then
            cp -P "$entry" "$top/$name"
        elif [ -d "$entry" ]; then
            mkdir "$top/$name"
            mount --rbind "$entry" "$top/$name"
        fi
    done
    mkdir -m 1777 "$top/test-tmp"
    exec chroot "$top" /usr/bin/env -C "$PWD" TMPDIR=/test-tmp "$@"
fi
[ "$(id -u)" -ne 0 ] || exec "$@"
for users in "--map-root-user --map-auto" "--map-root-user"; do
    # shellcheck disable=SC2086 # the options are words
    if unshare --user $users --mount true 2>/dev/null; then
        echo "Run as root of a user namespace (unshare $users)"
        exec unshare --user $users --mount bash "$0" --inside "$@"
    fi
done
echo "Run as $(id -un): no user namespace can be made here"
exec "$@"
