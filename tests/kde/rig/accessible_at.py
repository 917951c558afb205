#!/usr/bin/python3
"""Prints "X Y W H", the screen frame of the first shown button named NAME in
PROGRAM's accessible tree, or nothing.
usage: accessible_at.py PROGRAM NAME"""
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402


def find(node, name, depth=0):
    try:
        extents = node.get_extents(Atspi.CoordType.SCREEN)
        if node.get_role() == Atspi.Role.BUTTON and node.get_name() == name and extents.width > 0:
            return extents
        children = [node.get_child_at_index(i) for i in range(node.get_child_count())] if depth < 30 else []
    except gi.repository.GLib.Error:  # a node that went away meanwhile
        return None
    for child in filter(None, children):
        found = find(child, name, depth + 1)
        if found:
            return found
    return None


desktop = Atspi.get_desktop(0)
for application in filter(None, (desktop.get_child_at_index(i) for i in range(desktop.get_child_count()))):
    if application.get_name() == sys.argv[1]:
        extents = find(application, sys.argv[2])
        if extents:
            print(extents.x, extents.y, extents.width, extents.height)
            break
