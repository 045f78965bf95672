"""The screen reader's side of the desktop tests, through AT-SPI (Debian's python3-pyatspi).

listen READY   listens for focus and selection events, as a screen reader does, until killed
press ROLE NAME  presses the control of that role and name in any of the program's windows
check          walks the program's three windows and checks what a screen reader finds there
               against one table; presses the menu commands and the About window's link as a
               screen reader would. Prints each failure and exits 1 if any.
"""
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

failures = []


def fail(message):
    failures.append(message)
    print("FAIL: " + message, file=sys.stderr)


def until(condition, what, seconds=20):
    deadline = time.monotonic() + seconds
    while not condition():
        if time.monotonic() > deadline:
            fail("timed out after %d s waiting for %s" % (seconds, what))
            return
        time.sleep(0.05)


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


def check():
    main = window(MAIN)
    check_rows(MAIN, main)
    # No control says only "?", and the lists keep their purpose while showing a size.
    for node in nodes(main):
        if node.name == "?":
            fail("a control is announced as '?'")
    # The hint reads the same folded away and unfolded.
    unfold, fold = "Don't see the size you want?", "OK"
    for state, button, then in (("folded", unfold, fold), ("unfolded", fold, unfold)):
        hint = find(main, "text", "Hint")
        if hint is not None and hint.queryText().getText(0, -1) != HINT:
            fail("the %s hint reads %r" % (state, hint.queryText().getText(0, -1)))
        press(main, "push button", button)
        until(lambda: find(main, "push button", then) is not None, "the button to read %r" % then)

    press(main, "menu item", "About Goshawk & Red-Tailed Hawk Jessamar")
    about = window(ABOUT)
    if about is not None:
        check_rows(ABOUT, about)
        focusable = [n.name for n in nodes(about) if n is not about and n.getState().contains(pyatspi.STATE_FOCUSABLE)]
        if focusable != ["OK"]:
            fail("About: only OK takes the focus, not %r" % focusable)
        press(about, "link", None)

    press(main, "menu item", "Current Project...")
    preview = window(PREVIEW)
    if preview is not None:
        check_rows(PREVIEW, preview)
    return 1 if failures else 0


def listen(ready):
    def heard(event):
        pass
    pyatspi.Registry.registerEventListener(heard, "focus:", "object:state-changed:focused",
                                           "object:selection-changed", "object:active-descendant-changed")
    with open(ready, "w") as f:
        f.write("listening\n")
    pyatspi.Registry.start()


if __name__ == "__main__":
    if sys.argv[1:2] == ["listen"]:
        listen(sys.argv[2])
    elif sys.argv[1:2] == ["press"] and len(sys.argv) == 4:
        for w in application():
            if w is not None and find(w, sys.argv[2], sys.argv[3]) is not None:
                press(w, sys.argv[2], sys.argv[3])
                sys.exit(0)
        sys.exit("FAIL: no %s named %r" % (sys.argv[2], sys.argv[3]))
    elif sys.argv[1:2] == ["check"]:
        sys.exit(check())
    else:
        sys.exit(__doc__)
