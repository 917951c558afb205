#!/usr/bin/python3
"""Checks that every program the tests, the benchmarks and the tools start is
one that tools/install-deps names, with a package of tools/debian-packages.txt
that brings it, unless every Debian system has it (an Essential or required
package, or apt, which even a minimal chroot holds). A program that is installed here
by chance and that a test runs would otherwise pass here and fail on a fresh
machine.

usage: check_programs.py SOURCE_DIR [--without PROGRAM]
With --without, PROGRAM is left out of install-deps' table, as if it were
missing there; the check must then fail."""

import os
import re
import shlex
import subprocess
import sys

# Words of the shell's own, which PATH may also hold.
SHELL_WORDS = set(
    "alias bg bind break builtin caller case cd command compgen complete continue declare dirs disown do done echo "
    "elif else enable esac eval exec exit export false fc fg fi for function getopts hash help history if in jobs "
    "kill let local logout mapfile popd printf pushd pwd read readarray readonly return select set shift shopt "
    "source suspend test then time times trap true type typeset ulimit umask unalias unset until wait while "
    "[ [[ ]] ! {".split())
# Words that run the command after them.
PREFIXES = {"exec", "command", "builtin", "nohup", "sudo", "env", "timeout", "setsid", "nice", "xargs", "taskset",
            "chroot", "unshare", "flock", "stdbuf", "time"}


CHROOT_ONLY = ("tests/kde/rig/",)


def install_deps_table(root):
    text = open(os.path.join(root, "tools/install-deps"), encoding="utf-8").read()
    match = re.search(r"<<'PROGRAMS'[^\n]*\n(.*?)\nPROGRAMS\n", text, re.S)
    if not match:
        sys.exit("check_programs: tools/install-deps has no PROGRAMS table")
    table = {}
    multiarch = subprocess.run(["gcc", "-dumpmachine"], capture_output=True, text=True).stdout.strip()
    for line in match.group(1).splitlines():
        line = line.split("#", 1)[0].split()
        if len(line) == 2:
            table[line[0].replace("$multiarch", multiarch)] = line[1]
        elif line:
            sys.exit(f"check_programs: not 'PROGRAM PACKAGE' in tools/install-deps: {' '.join(line)}")
    return table


def listed_packages(root):
    names = set()
    for line in open(os.path.join(root, "tools/debian-packages.txt"), encoding="utf-8"):
        line = line.split("#", 1)[0].strip()
        if line:
            names.add(line)
    return names


def without_heredocs(text):
    kept, end = [], None
    for line in text.split("\n"):
        if end is not None:
            if line.strip() == end:
                end = None
            continue
        kept.append(line)
        match = re.search(r"<<-?\s*(['\"]?)(\w+)\1", line)
        if match and not line.lstrip().startswith("#"):
            end = match.group(2)
    return "\n".join(kept)


def shell_commands(text):
    """The first word of every simple command, also in the scripts given to
    sh -c and the like. Here-documents are data."""
    words = []
    if text.startswith("#!"):
        words += text.split("\n", 1)[0][2:].split()[:2]
    lexer = shlex.shlex(without_heredocs(text.replace("\\\n", " ")), posix=True, punctuation_chars=";&|()<>")
    lexer.whitespace = " \t"
    lexer.commenters = "#"
    lexer.wordchars += "$[]{}@:,%^!=+*?~"
    tokens = list(lexer)
    at_start, previous = True, ""
    for token in tokens:
        if token == "\n" or re.fullmatch(r"[;&|()]+|\{|\}|then|do|else|elif|if|while|until|!|\$\(?", token):
            at_start = True
        elif previous == "-c" and re.search(r"\s", token):
            words += shell_commands(token)
        elif at_start:
            if re.match(r"^[A-Za-z_][A-Za-z0-9_]*(\[[^]]*\])?\+?=", token) or token.startswith("-"):
                pass
            elif re.fullmatch(r"\d*[<>]+&?\d*|\d+(\.\d+)?[smh]?|\$\{\w+\[@\]\}", token):
                pass
            elif token in PREFIXES:
                pass
            elif token in ("for", "case", "select", "function", "local", "declare", "export", "readonly"):
                at_start = False
            else:
                words.append(token)
                at_start = False
        previous = token
    return words


def first_words(pattern, text):
    return [match.group(1).split()[0] for match in re.finditer(pattern, text) if match.group(1).split()]


def code_commands(text, kind):
    """In C++, JavaScript, CMake and Python: the program of an argument vector
    or a command line, as the tests spell them, and any absolute path."""
    if kind in ("python", "cmake"):
        text = re.sub(r"^\s*#[^\n]*$", "", text, flags=re.M)
    else:
        text = re.sub(r"^\s*//[^\n]*$|/\*.*?\*/", "", text, flags=re.M | re.S)
    words = re.findall(r"[\"'](/(?:usr|bin|sbin)/[\w./+-]+)", text)
    if kind == "python":  # run("prog", ...), Popen(["prog", ...])
        words += first_words(r"[(\[]\s*[\"']([^\"'\n]*)[\"']", text)
    elif kind == "cmake":
        pattern = r"COMMAND\s+([^\s)]+)|find_program\(\w+\s+([^\s)]+)"
        words += [match.group(1) or match.group(2) for match in re.finditer(pattern, text)]
    elif kind == "c++":  # run({"prog", "--option", ...}), system("prog ..."), QProcess's execute("prog", ...)
        # A list given straight to a call; the fakes' tables of command lines are not run.
        for items in re.findall(r"\(\s*\{\s*(\"[^{}]*)\}", text):
            strings = re.findall(r"\"([^\"\n]*)\"", items)
            if any(item.startswith("-") for item in strings[1:]):
                words += strings[:1]
        words += first_words(r"\b(?:system|popen)\(\(?\s*\"([^\"\n]*)\"", text)
        calls = r"\b(?:execute|start|startDetached|setProgram)\(\s*(?:QStringLiteral\()?"
        words += first_words(calls + r"\"([^\"\n]*)\"", text)
        for script in re.findall(r"\"-c\",\s*\"((?:[^\"\\\n]|\\.)*)\"", text):
            words += shell_commands(re.sub(r"\\(.)", r"\1", script))
    else:  # gjs: GLib.spawn_command_line_sync("prog ..."), Gio.Subprocess({argv: ["prog", ...]})
        words += first_words(r"spawn\w*\(\s*[\"'`]([^\"'`\n]*)", text)
        words += first_words(r"argv:\s*\[\s*[\"'`]([^\"'`\n]*)", text)
    return words


def source_files(root):
    result = subprocess.run(["git", "ls-files", "-z", "tests", "tools", "bench"], cwd=root, capture_output=True,
                            text=True)
    if result.returncode == 0:
        listed = result.stdout.split("\0")
    else:  # a source tree without its history
        listed = [os.path.relpath(os.path.join(folder, name), root) for top in ("tests", "tools", "bench")
                  for folder, _, names in os.walk(os.path.join(root, top)) for name in names]
    for name in filter(None, listed):
        # These run inside the Plasma rig's chroot, whose packages
        # tests/kde/with-headless-plasma names, not on this machine.
        if name.startswith(CHROOT_ONLY):
            continue
        path = os.path.join(root, name)
        try:
            text = open(path, encoding="utf-8").read()
        except (UnicodeDecodeError, FileNotFoundError):
            continue
        first = text.split("\n", 1)[0]
        if first.startswith("#!") and re.search(r"\b(ba)?sh\b", first) or name.endswith(".sh"):
            yield name, shell_commands(text)
        elif first.startswith("#!") and "python" in first:
            yield name, first[2:].split()[:1] + code_commands(text, "python")
        elif name.endswith(("CMakeLists.txt", ".cmake")):
            yield name, code_commands(text, "cmake")
        elif name.endswith((".cpp", ".h", ".c")):
            yield name, code_commands(text, "c++")
        elif name.endswith((".js", ".js.in")):
            yield name, code_commands(text, "js")


def path_programs():
    found = {}
    for folder in ("/usr/local/sbin", "/usr/local/bin", "/usr/sbin", "/usr/bin", "/sbin", "/bin"):
        try:
            names = os.listdir(folder)
        except FileNotFoundError:
            continue
        for name in names:
            path = os.path.join(folder, name)
            if name not in found and os.path.isfile(path) and os.access(path, os.X_OK):
                found[name] = path
    return found


def on_every_system(paths):
    """Which of PATHS belong to an Essential or a required package."""
    candidates = {}
    for path in paths:
        real = os.path.realpath(path)
        for form in {path, real}:
            candidates[form] = path
            candidates[form[4:] if form.startswith("/usr/") else "/usr" + form] = path
    owners = {}
    result = subprocess.run(["dpkg-query", "-S", *candidates], capture_output=True, text=True)
    for line in result.stdout.splitlines():
        packages, _, path = line.partition(": ")
        if path in candidates and not packages.startswith("diversion"):
            owners.setdefault(candidates[path], set()).update(p.split(":")[0] for p in packages.split(", "))
    base = set()
    if owners:
        fields = subprocess.run(["dpkg-query", "-W", "-f", "${Package} ${Essential} ${Priority}\n",
                                 *set().union(*owners.values())], capture_output=True, text=True).stdout
        # A minimal system has apt too, whatever priority its package was given.
        base = {f.split()[0] for f in fields.splitlines()
                if " yes " in f or f.endswith(" required") or f.startswith("apt ")}
    return {path for path, packages in owners.items() if packages & base}


def main():
    args = sys.argv[1:]
    if not args or len(args) not in (1, 3) or len(args) == 3 and args[1] != "--without":
        sys.exit(__doc__)
    root = args[0]
    table = install_deps_table(root)
    if len(args) == 3:
        table.pop(args[2], None)
    packages = listed_packages(root)
    on_path = path_programs()
    problems = [f"tools/install-deps maps {program} to {package}, which tools/debian-packages.txt lacks"
                for program, package in sorted(table.items()) if package not in packages]

    used = {}
    for name, words in source_files(root):
        for word in words:
            word = word.strip("\"'")
            if word in SHELL_WORDS or not re.match(r"^/?[A-Za-z0-9][\w./+-]*$", word):
                continue
            if word.startswith("/"):
                path = word if os.path.isfile(word) and os.access(word, os.X_OK) else None
                if path is None and word not in table:
                    continue
            elif "/" in word:
                continue
            else:
                path = on_path.get(word)
                if path is None and word not in table:
                    continue
            used.setdefault(word, (path, set()))[1].add(name)
    base = on_every_system({path for path, _ in used.values() if path})
    for word, (path, names) in sorted(used.items()):
        if word in table or (path and path in base):
            continue
        # A program named by its full path may be listed by name, and the other way round.
        if path and (path in table or os.path.basename(path) in table):
            continue
        problems.append(f"{word} is run by {', '.join(sorted(names))} but tools/install-deps does not list it")
    for problem in problems:
        print(f"check_programs: {problem}", file=sys.stderr)
    if problems:
        return 1
    print(f"check_programs: {len(used)} programs the tests, benchmarks and tools run, all installed by "
          "tools/install-deps or on every Debian system")
    return 0


if __name__ == "__main__":
    sys.exit(main())
