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
orca LOG            runs Orca, its speech written to LOG, until killed
speech LOG HANDED PID ADDRESS  plays the table spoken_table() on the program PID by keys, as Orca
                    writes to LOG what it says, and checks each row: the lines said, the
                    lines not said, and what went to HANDED (ADDRESS: the About link's)
"""
import glob
import json
import os
import re
import subprocess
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
    # The list that has the focus at start, the first the focus enters, says what the frame holds.
    (MAIN, "combo box", "Goshawk hood size", "The hood sizes whose patterns open, for each species. "
     "Choose a Goshawk hood size", "Goshawk:", ["ShowMenu", "Press"]),
    (MAIN, "combo box", "Red-Tailed Hawk hood size", "Choose a Red-Tailed Hawk hood size", "Red-Tailed Hawk:", ["ShowMenu", "Press"]),
    (MAIN, "push button", "Don't see the size you want?", "Shows a hint for a size the lists do not offer", None,
     ["Press", "SetFocus"]),
    (MAIN, "push button", "Close", None, None, ["Press", "SetFocus"]),
    (MAIN, "text", "Hint", None, None, []),
    (ABOUT, "dialog", ABOUT, None, None, []),
    (ABOUT, "push button", "OK", None, None, ["Press", "SetFocus"]),
    (ABOUT, "link", None, None, None, ["Press"]),  # named by the address
    (ABOUT, "label", "Version: 1.0", None, None, []),
    (PREVIEW, "frame", PREVIEW, "This is an Eyaslog program that I am currently working on... "
     "Alt+F4 or a click closes this window.", None, ["SetFocus"]),  # it has the focus itself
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
    raise SystemExit("FAIL: the program is not on the accessibility bus; there are: %s"
                     % [app.name for app in pyatspi.Registry.getDesktop(0) if app is not None])


def window(title):
    for _ in range(100):
        for w in application():
            if w is not None and w.name == title and not w.getState().contains(pyatspi.STATE_DEFUNCT):
                return w
        time.sleep(0.1)
    fail("no window named %r; the program's windows: %s" % (title, [w.name for w in application() if w is not None]))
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


# What Orca says, one table: what is done (keys for xdotool, or "link" for a click on About's
# link and a press of its action together, as Orca does for one command), the lines it must
# say then, in order and each once (a trailing full stop aside), patterns of lines it must not
# say, and how many documents or addresses go to the desktop. The rows run in order, each on
# the state the one before left.
NOTIFICATION = r"^notification"


def tabs(count):
    return " ".join(["Tab"] * count)


def spoken_table():
    """The table, for the sizes and Tabs that test_tables measured (passed on by tst_screen_reader.sh)."""
    sizes = [size + "-Inch" for size in os.environ["JESSAMAR_LISTED_SIZES"].split()]
    to_red_tailed_list = int(os.environ["JESSAMAR_TABS_TO_RED_TAILED_LIST"])
    to_hint_button = int(os.environ["JESSAMAR_TABS_TO_HINT_BUTTON"])
    return [
        ("", ["Goshawk & Red-Tailed Hawk Jessamar frame", "Goshawk: combo box",
              "The hood sizes whose patterns open, for each species. Choose a Goshawk hood size"], [NOTIFICATION], 0),
        ("Down", [sizes[0]], [], 1),
        ("alt+Down Down", ["List with %d items" % len(sizes), sizes[0], sizes[1]], [], 0),
        ("Return", ["Goshawk: combo box", sizes[1], "Choose a Goshawk hood size"], [], 1),  # the size once
        ("alt+Down Escape", ["List with %d items" % len(sizes), sizes[1], "Goshawk: combo box", sizes[1]], [], 0),
        # Orca's flat review of the line the focus is on: the shown size, or the name of an empty list.
        ("KP_Up", [sizes[1] + " Red-Tailed Hawk hood size"], [r"^Goshawk hood size"], 0),
        (tabs(to_red_tailed_list), ["Red-Tailed Hawk: combo box", "Choose a Red-Tailed Hawk hood size"],
         [r"The hood sizes whose patterns open"], 0),
        ("Down", [sizes[0]], [], 1),
        (tabs(to_hint_button - to_red_tailed_list), ["Don't see the size you want? push button",
                                                              "Shows a hint for a size the lists do not offer"], [], 0),
        ("space", ["Hint shown. " + HINT], [NOTIFICATION, r"^OK push button"], 0),
        ("space", ["Hint hidden"], [NOTIFICATION], 0),
        # The menu puts the focus back in the main window as the preview opens: none of that is said.
        ("alt Return", ["Project Under Development... frame",
                        "This is an Eyaslog program that I am currently working on... "
                        "Alt+F4 or a click closes this window"], [r"push button", r"combo box"], 0),
        ("alt+F4", ["Goshawk & Red-Tailed Hawk Jessamar frame", "Don't see the size you want? push button"], [], 0),
        ("alt Right Return", ["About Goshawk & Red-Tailed Hawk Jessamar... dialog Version: 1.0. Copyright \u00a9 2002 "
                              "Talon Creek. Link ADDRESS", "OK push button"], [r"Don't see the size"], 0),
        ("link", [], [], 1),
        ("Escape", ["Goshawk & Red-Tailed Hawk Jessamar frame", "Don't see the size you want? push button"], [], 0),
    ]


def plain(line):
    return line[:-1] if line.endswith(".") else line


def spoken(log):
    """What Orca has said so far, a line for each thing, without the trailing full stop."""
    lines = []
    try:
        with open(log, encoding="utf-8", errors="replace") as f:
            for line in f:
                said = re.search(r"SPEECH OUTPUT: '(.*)'\s*[\[{]", line)  # then the voice
                if not said:
                    continue
                text = said.group(1)
                if text.endswith(" ") or text == "Screen reader on.":
                    continue  # Orca's echo of a key, or of its own start
                lines.append(plain(text))
    except FileNotFoundError:
        pass
    return lines


def handed_count(handed):
    return len(os.listdir(handed))


def children(program):
    found = []
    for task in glob.glob("/proc/%d/task/*/children" % program):
        try:
            with open(task) as f:
                found += f.read().split()
        except OSError:
            pass
    return found


def until(condition, seconds=20):
    deadline = time.monotonic() + seconds
    while not condition():
        if time.monotonic() > deadline:
            return False
        time.sleep(0.05)
    return True


def in_order(lines, expected):
    at = 0
    for line in lines:
        if at < len(expected) and line == expected[at]:
            at += 1
    return at == len(expected)


def click_and_press_link():
    """A click on About's link and a press of its action at once, as Orca does when it judges
    its own click failed."""
    link = None
    for w in application():
        if w is not None and w.name == ABOUT:
            link = find(w, "link", None)
    if link is None:
        fail("no link in About to click")
        return
    x, y, width, height = link.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    pyatspi.Registry.generateMouseEvent(x + width // 2, y + height // 2, "b1c")
    link.queryAction().doAction(actions(link).index("Press"))


def speech(log, handed, program, address):
    """Plays spoken_table() and checks each row on what Orca said while it ran."""
    spans = []
    for keys, expected, forbidden, opens in spoken_table():
        expected = [plain(line.replace("ADDRESS", address)) for line in expected]
        # The first row, with nothing done, is what is said as the program starts.
        start, documents = len(spoken(log)) if spans or keys else 0, handed_count(handed)
        if keys == "link":
            click_and_press_link()
        elif keys:
            subprocess.run(["xdotool", "key", "--delay", "300"] + keys.split(), check=True)
        if not until(lambda: in_order(spoken(log)[start:], expected), 10):
            fail("%r: never said %r in order; said %r" % (keys, expected, spoken(log)[start:]))
        if not until(lambda: handed_count(handed) >= documents + opens and not children(program)):
            fail("%r: %d handed to the desktop, not %d, and the program's children %r still run"
                 % (keys, handed_count(handed) - documents, opens, children(program)))
        # Said late, a line doubled would come within the next second.
        quiet = [len(spoken(log)), time.monotonic()]

        def settled():
            now = len(spoken(log))
            if now != quiet[0]:
                quiet[:] = [now, time.monotonic()]
            return time.monotonic() - quiet[1] > 1 and not children(program)
        if not until(settled):
            fail("%r: Orca never fell quiet for a second; said %r" % (keys, spoken(log)[start:]))
        spans.append((keys, expected, forbidden, opens, spoken(log)[start:], handed_count(handed) - documents))
    for keys, expected, forbidden, opens, said, documents in spans:
        for line in set(expected):
            if said.count(line) != expected.count(line):
                fail("%r: said %r %d times, not %d: %r" % (keys, line, said.count(line), expected.count(line), said))
        for pattern in forbidden:
            for line in said:
                if re.search(pattern, line):
                    fail("%r: said %r" % (keys, line))
        if documents != opens:
            fail("%r: %d handed to the desktop, not %d" % (keys, documents, opens))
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
    elif sys.argv[1:2] == ["speech"] and len(sys.argv) == 6:
        sys.exit(speech(sys.argv[2], sys.argv[3], int(sys.argv[4]), sys.argv[5]))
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
