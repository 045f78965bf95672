#!/usr/bin/env bash
# Runs a test program on a real X desktop (Xvfb + openbox) whose registered PDF application
# copies what it is handed into $HANDED: with_viewer.sh CMD [ARG...]
source "$(dirname "$0")/../real_desktop/xsession.sh"
fake_application fake-viewer 'application/pdf;'
record_the_opener
start_desktop
export HANDED
"$@"
