#!/usr/bin/env bash
# Runs a test program on a real X desktop (Xvfb + openbox) whose registered PDF application
# copies what it is handed into $HANDED: with_viewer.sh CMD [ARG...]
source "$(dirname "$0")/../real_desktop/xsession.sh"
fake_application fake-viewer 'application/pdf;'
# The desktop's opener records what it is handed too, and comes first on the PATH; the
# machine's own PATH, with the real xdg-open, stays in MACHINE_PATH.
fake_program xdg-open
export MACHINE_PATH=$PATH PATH=$SESSION/bin:$PATH
start_desktop
export HANDED
"$@"
