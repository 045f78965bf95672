#!/usr/bin/env bash
# Runs a test whose rows give files to other users, become them or mount a file system of
# their own: as it is for root; for anyone else as root of a user and mount namespace of its
# own, with the user's subordinate IDs (/etc/subuid and /etc/subgid, through newuidmap) as
# the other users, or without other users where those are missing. Rows that still cannot
# run are skipped, each saying why. Last it prints one line, "Privileged rows of TEST: ...",
# that says how they ran, how many ran and were skipped, and what would let the skipped
# ones run; scripts/test.sh shows it.
# Usage: privileged.sh PROGRAM [ARGUMENT...]
set -euo pipefail
# chroot lives in /usr/sbin, off the PATH Debian gives a user.
PATH=$PATH:/usr/local/sbin:/usr/sbin:/sbin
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

user=$(id -un)
test=$(basename "$1")
how= fix= namespace=()
if [ "$(id -u)" -eq 0 ]; then
    how="as root"
else
    missing=()
    for tool in unshare chroot mount newuidmap; do
        command -v "$tool" >/dev/null || missing+=("$tool")
    done
    [ ${#missing[@]} -eq 0 ] || fix="install ${missing[*]} (packages util-linux, coreutils, mount, uidmap)"
    if ! grep -q "^$user:" /etc/subuid 2>/dev/null || ! grep -q "^$user:" /etc/subgid 2>/dev/null; then
        # The first range of 65536 after those already given, as useradd would choose.
        first=$(cat /etc/subuid /etc/subgid 2>/dev/null | awk -F: '$2 + $3 > n { n = $2 + $3 } END { print (n > 100000 ? n : 100000) }')
        last=$((first + 65535))
        fix+="${fix:+; }give $user subordinate IDs, as root: usermod --add-subuids $first-$last --add-subgids $first-$last $user (the line '$user:$first:65536' in /etc/subuid and in /etc/subgid)"
    fi
    if command -v chroot >/dev/null; then
        for users in "--map-root-user --map-auto" "--map-root-user"; do
            # shellcheck disable=SC2086 # the options are words
            if unshare --user $users --mount true 2>/dev/null; then
                read -ra namespace <<<"unshare --user $users --mount"
                how="as root of a user namespace (${namespace[*]})"
                case $users in
                    *--map-auto) how+=" with $user's subordinate IDs as the other users" ;;
                    *) how+=" without other users" ;;
                esac
                break
            fi
        done
    fi
    if [ ${#namespace[@]} -eq 0 ] && ! command -v chroot >/dev/null; then
        how="as $user: without chroot no namespace of the machine's folders can be made"
    elif [ ${#namespace[@]} -eq 0 ]; then
        how="as $user: no user namespace can be made here"
        [ ${#missing[@]} -gt 0 ] || fix="allow user namespaces, as root: sysctl -w kernel.unprivileged_userns_clone=1 user.max_user_namespaces=15000"
    fi
fi

output=$(mktemp)
trap 'rm -f "$output"' EXIT
status=0
if [ ${#namespace[@]} -gt 0 ]; then
    "${namespace[@]}" bash "$0" --inside "$@" | tee "$output" || status=${PIPESTATUS[0]}
else
    "$@" | tee "$output" || status=${PIPESTATUS[0]}
fi
rows() { grep -E "^$1 *: " "$output" | grep -vcE '::(initTestCase|cleanupTestCase|init|cleanup)\(\)' || true; }
ran=$(($(rows PASS) + $(rows "FAIL!") + $(rows XFAIL) + $(rows XPASS))) skipped=$(rows SKIP)
line="Privileged rows of $test: $ran ran, $skipped skipped, $how"
[ "$skipped" -eq 0 ] || [ -z "$fix" ] || line+=". To run the skipped ones: $fix"
echo "$line"
exit "$status"
