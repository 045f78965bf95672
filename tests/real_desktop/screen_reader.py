"""The screen reader's side of the desktop tests, through AT-SPI (Debian's python3-pyatspi).

listen READY HEARD  listens for the events a screen reader speaks from, until killed, and
                    writes each one to HEARD, a JSON object a line
press ROLE NAME     presses the control of that role and name in any of the program's windows
check HEARD         walks the program's three windows and checks what a screen reader finds
                    there against one table, and what it reads of About when it opens; presses
                    the hint button, the menu commands and the About window's link as a screen
                    reader would, and checks in HEARD that the fold was announced with the hint.
                    Prints each failure and exits 1 if any.
picks HEARD LIST ENTRY...  checks in HEARD that the list was told of each pick, in order, as
                    its text taking the new entry, and that it now offers the last one as its
                    text, all selected
opens HEARD FROM ENTRY  waits for HEARD to tell, after its first FROM events, that the focus
                    went to the entry ENTRY of a dropped-down list
"""
import json
import sys
import time

import pyatspi

MAIN = "Goshawk & Red-Tailed Hawk Jessamar"
ABOUT = "About Goshawk & Red-Tailed Hawk Jessamar..."
PREVIEW = "Project Under Development..."
HINT = ("If you want a particular size that is not on the drop-down lists above, you can print the "
        "1-Inch size of either Goshawk or Red-Tailed hood pattern then use a photocopying machine "
        "to reduce/enlarge it to the desired size.")

# window, role, name, description (None: not checked), labelled by, actions
TABLE = [
    (MAIN, "frame", MAIN, None, None, []),
    (MAIN, "menu item", "Current Project...", "Shows a picture of a program under development", None, ["Press"]),
    (MAIN, "menu item", "About Goshawk & Red-Tailed Hawk Jessamar", None, None, ["Press"]),
    (MAIN, "panel", "Species & Size of Hoods Available", "The hood sizes whose patterns open, for each species", None, []),
    (MAIN, "combo box", "Goshawk hood size", "Choose a Goshawk hood size", "Goshawk:", ["ShowMenu", "Press"]),
    (MAIN, "combo box", "Red-Tailed Hawk hood size", "Choose a Red-Tailed Hawk hood size", "Red-Tailed Hawk:", ["ShowMenu", "Press"]),
    (MAIN, "push button", "Don't see the size you want?", None, None, ["Press", "SetFocus"]),
    (MAIN, "push button", "Close", None, None, ["Press", "SetFocus"]),
    (MAIN, "text", "Hint", None, None, []),
    (ABOUT, "dialog", ABOUT, None, None, []),
    (ABOUT, "push button", "OK", None, None, ["Press", "SetFocus"]),
    (ABOUT, "link", None, None, None, ["Press"]),  # named by the address
    (ABOUT, "label", "Version: 1.0", None, None, []),
    (PREVIEW, "frame", PREVIEW, None, None, []),
    (PREVIEW, "image", "This is an Eyaslog program that I am currently working on...", None, None, []),
]

# What a screen reader speaks from: the focus, text that goes in, things that show; and, as
# Orca does, changes of names, without which the client's copies of them go stale.
HEARD_EVENTS = ("focus:", "object:state-changed:focused", "object:selection-changed",
                "object:active-descendant-changed", "object:text-changed:insert",
                "object:text-changed:delete", "object:state-changed:showing",
                "object:property-change:accessible-name")

failures = []


def fail(message):
    failures.append(message)
    print("FAIL: " + message, file=sys.stderr)


def application():
    for _ in range(100):
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == "jessamar":
                return app
        time.sleep(0.1)
    raise SystemExit("FAIL: the program is not on the accessibility bus")


def window(title):
    for _ in range(100):
        for w in application():
            if w is not None and w.name == title and not w.getState().contains(pyatspi.STATE_DEFUNCT):
                return w
        time.sleep(0.1)
    fail("no window named %r" % title)
    return None


def nodes(root):
    yield root
    for child in root:
        if child is not None:
            yield from nodes(child)


def actions(node):
    try:
        action = node.queryAction()
    except NotImplementedError:
        return []
    return [action.getName(i) for i in range(action.nActions)]


def labelled_by(node):
    return [r.getTarget(i).name for r in node.getRelationSet()
            if r.getRelationType() == pyatspi.RELATION_LABELLED_BY for i in range(r.getNTargets())]


def find(root, role, name):
    for node in nodes(root):
        if node.getRoleName() == role and (name is None or node.name == name):
            return node
    return None


def press(root, role, name):
    node = find(root, role, name)
    if node is None:
        fail("nothing to press: %s %r" % (role, name))
        return
    node.queryAction().doAction(actions(node).index("Press"))


def check_rows(title, root):
    for row_window, role, name, description, label, expected_actions in TABLE:
        if row_window != title:
            continue
        node = find(root, role, name)
        if node is None:
            fail("%s: no %s named %r" % (title, role, name))
            continue
        if description is not None and node.description != description:
            fail("%s: %r is described as %r" % (title, name, node.description))
        if label is not None and label not in labelled_by(node):
            fail("%s: %r is labelled by %r, not %r" % (title, name, labelled_by(node), label))
        if actions(node) != expected_actions:
            fail("%s: %s %r offers %r, not %r" % (title, role, name, actions(node), expected_actions))


def heard(path):
    """What the listener has written to HEARD so far."""
    try:
        with open(path) as f:
            return [json.loads(line) for line in f if line.endswith("\n")]
    except FileNotFoundError:
        return []


def wait_heard(path, what, matches, seconds=10, start=0):
    """Waits until HEARD holds an event that matches, after its first `start` ones; fails
    with what it waited for."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if any(matches(event) for event in heard(path)[start:]):
            return True
        time.sleep(0.05)
    fail("never heard %s" % what)
    return False


def announced(text):
    return lambda e: (e["type"] == "object:state-changed:showing" and e["detail1"] == 1
                      and e["role"] == "notification" and e["name"] == text)


def read_on_open(dialog):
    """What Orca 43 reads of a dialog as it opens: its name, then its loose labels (labels
    without relations, of three words or more), or, when it has none, its description."""
    loose = [n.name for n in nodes(dialog) if n.getRoleName() == "label" and not n.getRelationSet()
             and len(n.name.split()) >= 3]
    return [dialog.name] + (loose or [dialog.description])


def check(path):
    main = window(MAIN)
    check_rows(MAIN, main)
    # No control says only "?", and the lists keep their purpose while showing a size.
    for node in nodes(main):
        if node.name == "?":
            fail("a control is announced as '?'")
    # The hint reads the same folded away and unfolded; each fold is announced, the
    # unfolding with the hint.
    for fold, button, announcement in (("folded", "Don't see the size you want?", "Hint shown. " + HINT),
                                       ("unfolded", "OK", "Hint hidden.")):
        hint = find(main, "text", "Hint")
        if hint is not None and hint.queryText().getText(0, -1) != HINT:
            fail("the %s hint reads %r" % (fold, hint.queryText().getText(0, -1)))
        press(main, "push button", button)
        wait_heard(path, "the announcement %r" % announcement, announced(announcement))

    press(main, "menu item", "About Goshawk & Red-Tailed Hawk Jessamar")
    about = window(ABOUT)
    if about is not None:
        check_rows(ABOUT, about)
        focusable = [n.name for n in nodes(about) if n is not about and n.getState().contains(pyatspi.STATE_FOCUSABLE)]
        if focusable != ["OK"]:
            fail("About: only OK takes the focus, not %r" % focusable)
        link = find(about, "link", None)
        read = " ".join(read_on_open(about))
        for part in ("Version: 1.0", "Copyright", link.name if link else "the address"):
            if part not in read:
                fail("About is read on opening without %r: %r" % (part, read))
        press(about, "link", None)

    press(main, "menu item", "Current Project...")
    preview = window(PREVIEW)
    if preview is not None:
        check_rows(PREVIEW, preview)
    return 1 if failures else 0


def picks(path, list_name, entries):
    """The list was told of each pick as its text taking the entry, and offers the last one."""
    inserted = lambda: [e["data"] for e in heard(path) if e["type"] == "object:text-changed:insert"
                        and e["role"] == "combo box" and e["name"] == list_name]
    wait_heard(path, "%r take %r" % (list_name, entries), lambda e: inserted() == entries)
    if inserted() != entries:
        fail("%r was told of the picks %r, not %r" % (list_name, inserted(), entries))
    node = None
    for w in application():
        node = node or find(w, "combo box", list_name)
    if node is not None:
        text = node.queryText()
        shown = text.getText(0, -1)
        if shown != entries[-1] or text.getNSelections() != 1 or text.getSelection(0) != (0, len(shown)):
            fail("%r offers %r, selected %r" % (list_name, shown, [text.getSelection(i) for i in range(text.getNSelections())]))
    return 1 if failures else 0


def opens(path, start, entry):
    wait_heard(path, "the open list's entry %r" % entry,
               lambda e: e["type"] == "focus:" and e["role"] == "list item" and e["name"] == entry, start=start)
    return 1 if failures else 0


def orca(log):
    """Orca itself, its speech written to LOG (what it would say, as lines "SPEECH OUTPUT:
    '...'"). The launcher refuses to start beside any other Orca of the user on the machine;
    this session's accessibility bus is its own, so that check is left out here."""
    from orca import debug
    debug.debugLevel = debug.LEVEL_ALL
    debug.eventDebugLevel = debug.LEVEL_OFF
    debug.debugFile = open(log, "w", buffering=1)  # line by line, as it speaks
    from orca import orca as screen_reader
    screen_reader.getSettingsManager().activate(None, {})
    sys.exit(screen_reader.main())


def listen(ready, path):
    out = open(path, "w")

    def record(event):
        try:
            source = event.source
            data = event.any_data if isinstance(event.any_data, str) else None
            out.write(json.dumps({"type": event.type, "role": source.getRoleName(), "name": source.name,
                                  "detail1": event.detail1, "data": data}) + "\n")
            out.flush()
        except Exception as error:  # a source gone by now
            print("not recorded: %s %s" % (event.type, error), file=sys.stderr)
    pyatspi.Registry.registerEventListener(record, *HEARD_EVENTS)
    with open(ready, "w") as f:
        f.write("listening\n")
    pyatspi.Registry.start()


if __name__ == "__main__":
    if sys.argv[1:2] == ["listen"] and len(sys.argv) == 4:
        listen(sys.argv[2], sys.argv[3])
    elif sys.argv[1:2] == ["orca"] and len(sys.argv) == 3:
        orca(sys.argv[2])
    elif sys.argv[1:2] == ["press"] and len(sys.argv) == 4:
        for w in application():
            if w is not None and find(w, sys.argv[2], sys.argv[3]) is not None:
                press(w, sys.argv[2], sys.argv[3])
                sys.exit(0)
        sys.exit("FAIL: no %s named %r" % (sys.argv[2], sys.argv[3]))
    elif sys.argv[1:2] == ["check"] and len(sys.argv) == 3:
        sys.exit(check(sys.argv[2]))
    elif sys.argv[1:2] == ["picks"] and len(sys.argv) >= 5:
        sys.exit(picks(sys.argv[2], sys.argv[3], sys.argv[4:]))
    elif sys.argv[1:2] == ["opens"] and len(sys.argv) == 5:
        sys.exit(opens(sys.argv[2], int(sys.argv[3]), sys.argv[4]))
    else:
        sys.exit(__doc__)
