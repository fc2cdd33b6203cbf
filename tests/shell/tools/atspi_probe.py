#!/usr/bin/python3
"""Reads and drives a running Glintra through the accessibility bus (AT-SPI), as a screen reader
would: the only way into a program on a Wayland compositor that offers no input injection.

  atspi_probe.py wait            until the program's main window and view are on the bus
  atspi_probe.py text            the view's text
  atspi_probe.py status          the status line's text
  atspi_probe.py hints           each toolbar button's name and hint, one per line
  atspi_probe.py press NAME      presses the menu item (or else button) named NAME; a command
                                 that opens a modal box returns only when the box closes, so
                                 run this one in the background
  atspi_probe.py wait-box        until a second top-level window (a chooser or box) is shown;
                                 prints its name
  atspi_probe.py dismiss         presses the cancelling button of that window
  atspi_probe.py boxes           the number of top-level windows besides the main window
Exit code 0 on success, 1 when what was asked for did not appear within 15 s.
"""
import sys
import time

import pyatspi

APP = "glintra"
CANCEL = ("Cancel", "Отмена", "No", "Нет", "OK", "ОК", "Close", "Закрыть")


def app():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        a = desktop.getChildAtIndex(i)
        if a is not None and a.name == APP:
            return a
    return None


def walk(acc, depth=0):
    if acc is None or depth > 12:
        return
    yield acc
    for i in range(acc.childCount):
        yield from walk(acc.getChildAtIndex(i), depth + 1)


def windows(a):
    return [a.getChildAtIndex(i) for i in range(a.childCount) if a.getChildAtIndex(i) is not None]


def main_window(a):
    for w in windows(a):
        if w.name.startswith("Glintra v"):
            return w
    return None


def wait_for(fn, seconds=15.0):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        try:
            found = fn()
        except Exception:  # the tree changes under us while a window opens
            found = None
        if found:
            return found
        time.sleep(0.1)
    return None


def view(a):
    for acc in walk(main_window(a)):
        if acc.getRole() == pyatspi.ROLE_TEXT:
            return acc
    return None


def press(a, name):
    candidates = [acc for acc in walk(main_window(a)) if acc.name == name]
    candidates.sort(key=lambda acc: acc.getRole() != pyatspi.ROLE_MENU_ITEM)
    for acc in candidates:
        action = acc.queryAction()
        for i in range(action.nActions):
            if action.getName(i) in ("press", "click", "Press", "toggle"):
                action.doAction(i)
                return True
        if action.nActions:
            action.doAction(0)
            return True
    return False


def other_windows(a):
    main = main_window(a)
    return [w for w in windows(a)
            if w is not main and w.getState().contains(pyatspi.STATE_SHOWING)]


def main(argv):
    cmd = argv[1]
    a = wait_for(app)
    if a is None:
        print("the program is not on the accessibility bus", file=sys.stderr)
        return 1
    if cmd == "wait":
        return 0 if wait_for(lambda: view(a)) else 1
    if cmd == "text":
        v = wait_for(lambda: view(a))
        t = v.queryText()
        print(t.getText(0, t.characterCount))
        return 0
    if cmd == "status":
        for acc in walk(main_window(a)):
            if acc.getRole() == pyatspi.ROLE_STATUS_BAR:
                print("\n".join(c.name for c in walk(acc) if c.name))
                return 0
        return 1
    if cmd == "hints":
        for acc in walk(main_window(a)):
            if acc.getRole() == pyatspi.ROLE_TOOL_BAR:
                for b in walk(acc):
                    if b.getRole() == pyatspi.ROLE_PUSH_BUTTON:
                        print(f"{b.name}={b.description}")
                return 0
        return 1
    if cmd == "press":
        return 0 if press(a, argv[2]) else 1
    if cmd == "wait-box":
        box = wait_for(lambda: other_windows(a))
        if not box:
            return 1
        print(box[0].name)
        return 0
    if cmd == "dismiss":
        box = wait_for(lambda: other_windows(a))
        if not box:
            return 1
        buttons = [b for b in walk(box[0]) if b.getRole() == pyatspi.ROLE_PUSH_BUTTON]
        for wanted in CANCEL:
            for b in buttons:
                if b.name.replace("&", "") == wanted:
                    b.queryAction().doAction(0)
                    return 0
        print("no cancelling button among: " + ", ".join(b.name for b in buttons), file=sys.stderr)
        return 1
    if cmd == "boxes":
        print(len(other_windows(a)))
        return 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
