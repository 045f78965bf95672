#!/usr/bin/env bash
# Runs a test program on a real X desktop (Xvfb + openbox) whose registered PDF application
# copies what it is handed into $HANDED: with_viewer.sh CMD [ARG...]. The recording xdg-open
# comes first on the PATH; $NO_METHOD_PATH holds an xdg-open that knows no application and
# answers as the real one does then.
source "$(dirname "$0")/../support/xsession.sh"
fake_application fake-viewer 'application/pdf;'
# Before it copies the file, the viewer puts down how it was started, into $STARTED_AS: its
# descriptors, each with what it names, listed by find before any redirection of the
# shell's own can add one, then its signal state as a command that it starts finds it (bash
# blocks SIGCHLD for itself while it waits; dash would clear the mask it was started with).
STARTED_AS=$SESSION/started-as
sed -i -e '1s|^#!/bin/sh$|#!/bin/bash|' -e "1a find /proc/\$\$/fd/ -mindepth 1 -fprintf '$STARTED_AS' '%f -> %l\\\\n'; grep -E '^Sig(Ign|Blk):' /proc/self/status >>'$STARTED_AS'" \
    "$SESSION/bin/fake-viewer"
record_the_opener
mkdir "$SESSION/no-method"
cat >"$SESSION/no-method/xdg-open" <<'SCRIPT'
#!/bin/sh
echo "xdg-open: no method available for opening '$1'" >&2
exit 3
SCRIPT
chmod +x "$SESSION/no-method/xdg-open"
start_desktop
export HANDED STARTED_AS NO_METHOD_PATH=$SESSION/no-method
# A failed test has said why: its status is the session's.
"$@" || exit
