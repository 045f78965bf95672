#!/usr/bin/env bash
# Runs a test program in the desktop folders of a test session, without an X server:
# fake applications registered for PDF documents, web addresses and the schemes that must
# never be opened, and a fake xdg-open first on the PATH, all recording into $HANDED.
source "$(dirname "$0")/../support/xsession.sh"
fake_application fake-viewer 'application/pdf;'
fake_application fake-browser 'x-scheme-handler/https;x-scheme-handler/http;'
# A second browser, installed but not chosen.
fake_application other-browser ''
fake_application fake-anything 'x-scheme-handler/file;x-scheme-handler/ftp;x-scheme-handler/javascript;x-scheme-handler/mailto;x-scheme-handler/data;x-scheme-handler/smb;'
record_the_opener
export HANDED
# A failed test has said why: its status is the session's.
"$@" || exit
