#!/usr/bin/env bash
# Runs a test program on a real X desktop (Xvfb + openbox) whose registered PDF application
# copies what it is handed into $HANDED: with_viewer.sh CMD [ARG...]. The recording xdg-open
# comes first on the PATH; $NO_METHOD_PATH holds an xdg-open that knows no application and
# answers as the real one does then.
source "$(dirname "$0")/../real_desktop/xsession.sh"
fake_application fake-viewer 'application/pdf;'
record_the_opener
mkdir "$SESSION/no-method"
cat >"$SESSION/no-method/xdg-open" <<'SCRIPT'
#!/bin/sh
echo "xdg-open: no method available for opening '$1'" >&2
exit 3
SCRIPT
chmod +x "$SESSION/no-method/xdg-open"
start_desktop
export HANDED NO_METHOD_PATH=$SESSION/no-method
# A failed test has said why: its status is the session's.
"$@" || exit
