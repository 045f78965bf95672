#!/usr/bin/env bash
# Runs a command on a real X desktop (Xvfb + openbox) of its own: on_desktop.sh CMD [ARG...]
source "$(dirname "$0")/../support/xsession.sh"
start_desktop
# A failed test has said why: its status is the session's.
"$@" || exit
