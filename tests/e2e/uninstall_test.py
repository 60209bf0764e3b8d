"""The installed uninstaller against tampered lists and replaced files, and
run more than once.

Each row installs the build afresh into a HOME of its own (with a space in
its name), plants a file of the user's, changes the list of installed files
or replaces an installed file the way the row says, and runs the installed
~/.local/lib/lettersum/uninstall. The user's file must be there afterwards
with its bytes, the uninstaller must name what it left, and everything else
the install made must be gone: a bad line stops nothing.

Then, untouched installs: a plain uninstall keeps the profile and the
uninstaller, can be run again, and --purge afterwards leaves nothing (no
empty share/doc/lettersum); without a profile one plain run leaves nothing;
scripts/uninstall --prefix does the same from the source tree.

Usage: uninstall_test.py BUILD_DIR SOURCE_DIR
"""

import hashlib
import os
import shutil
import subprocess
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_driver import Failure, check, run_in_work_folder  # noqa: E402

THESIS = b"Chapter 1. What the user wrote, and no uninstaller may remove.\n"


def sha256(path):
    with open(path, "rb") as file:
        return hashlib.sha256(file.read()).hexdigest()


def tree(root):
    """Every file and link under root (folders aside)."""
    found = set()
    for directory, folders, files in os.walk(root):
        found.update(os.path.join(directory, name) for name in files)
        found.update(os.path.join(directory, name) for name in folders
                     if os.path.islink(os.path.join(directory, name)))
    return found


def folders(root):
    return {directory for directory, _, _ in os.walk(root)}


class Install:
    """A fresh install of the build into HOME/.local."""

    def __init__(self, build, work, name):
        self.home = os.path.join(work, name, "home dir")
        os.makedirs(self.home)
        self.prefix = os.path.join(self.home, ".local")
        self.env = dict(os.environ, HOME=self.home)
        result = subprocess.run(["cmake", "--install", build, "--prefix", self.prefix],
                                env=self.env, capture_output=True, text=True)
        if result.returncode != 0:
            raise Failure("cmake --install failed:\n" + result.stdout + result.stderr)
        self.folder = os.path.join(self.prefix, "lib", "lettersum")
        self.list = os.path.join(self.folder, "installed-files")
        self.installed = tree(self.prefix)

    def path(self, relative):
        return os.path.join(self.home, relative)

    def add_line(self, line):
        with open(self.list, "a") as listing:
            listing.write(line + "\n")

    def user_file(self, relative, data=THESIS):
        path = self.path(relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as file:
            file.write(data)
        return path

    def uninstall(self, *arguments, script=None):
        return subprocess.run([script or os.path.join(self.folder, "uninstall"), *arguments],
                              env=self.env, capture_output=True, text=True)


# ------------------------------------------------------------ the tampered rows
# Each returns the user's files that must stay (path: bytes).

def climbing_line(install):
    thesis = install.user_file("Documents/thesis.txt")
    install.add_line("sha256\t%s\t../../../Documents/thesis.txt" % sha256(thesis))
    install.add_line("sha256\t%s\t../Documents/thesis.txt" % sha256(thesis))
    # As the lists of earlier versions had it, relative to the program folder.
    install.add_line("../../../Documents/thesis.txt")
    return {thesis: THESIS}


def climbing_inside_a_place(install):
    thesis = install.user_file("Documents/thesis.txt")
    install.add_line("sha256\t%s\tlib/lettersum/../../../Documents/thesis.txt" % sha256(thesis))
    install.add_line("sha256\t%s\tshare/./../../Documents/thesis.txt" % sha256(thesis))
    return {thesis: THESIS}


def absolute_line(install):
    thesis = install.user_file("Documents/thesis.txt")
    install.add_line("sha256\t%s\t%s" % (sha256(thesis), thesis))
    install.add_line("sha256\t%s\t/%s" % (sha256(thesis), "/".join(["share"] * 3)))
    return {thesis: THESIS}


def outside_the_places(install):
    # Under the prefix, with the right checksum, but where the install puts
    # nothing.
    notes = install.user_file(".local/Documents/notes.txt")
    install.add_line("sha256\t%s\tDocuments/notes.txt" % sha256(notes))
    return {notes: THESIS}


def own_script_in_bin(install):
    command = install.path(".local/bin/lettersum")
    os.remove(command)
    script = b"#!/bin/sh\necho my own lettersum\n"
    install.user_file(".local/bin/lettersum", script)
    return {command: script}


def link_to_another_program(install):
    command = install.path(".local/bin/lettersum")
    os.remove(command)
    os.symlink("/usr/bin/env", command)
    return {command: None}


def link_elsewhere_recorded(install):
    # A link the list says is ours, to a file that is not the program.
    thesis = install.user_file("Documents/thesis.txt")
    link = install.path(".local/share/applications/thesis.desktop")
    os.symlink(thesis, link)
    install.add_line("link\t%s\tshare/applications/thesis.desktop" % thesis)
    return {thesis: THESIS, link: None}


def edited_man_page(install):
    page = install.path(".local/share/man/man1/lettersum.1")
    with open(page, "ab") as file:
        file.write(b".\\\" my notes\n")
    with open(page, "rb") as file:
        return {page: file.read()}


def replaced_help(install):
    help_library = os.path.join(install.folder, "APP.HLP")
    os.remove(help_library)
    install.user_file(os.path.relpath(help_library, install.home), THESIS)
    return {help_library: THESIS}


def profile_line(install):
    # The profile goes with --purge only, whatever the list says.
    profile = install.user_file(".local/lib/lettersum/lettersum.INI", b"# profile v1\n")
    install.add_line("sha256\t%s\tlib/lettersum/lettersum.INI" % sha256(profile))
    return {profile: b"# profile v1\n"}


def folder_line(install):
    notes = install.user_file(".local/share/doc/lettersum/notes.txt")
    install.add_line("sha256\t%s\tshare/doc/lettersum" % ("0" * 64))
    install.add_line("share/doc/lettersum")
    return {notes: THESIS}


def folder_through_a_link(install):
    # The man folder moved by the user to one of their own and linked back;
    # the copy there is byte for byte the installed page.
    man1 = install.path(".local/share/man/man1")
    mine = install.path("Documents/man1")
    shutil.move(man1, mine)
    os.symlink(mine, man1)
    page = os.path.join(mine, "lettersum.1")
    with open(page, "rb") as file:
        return {page: file.read(), man1: None}


def changed_program_folder_line(install):
    thesis = install.user_file("Documents/thesis.txt")
    with open(install.list) as listing:
        lines = listing.read().splitlines()
    lines[0] = "program-folder\t../../lib/lettersum"  # the prefix would be ~
    lines.append("sha256\t%s\t../Documents/thesis.txt" % sha256(thesis))
    with open(install.list, "w") as listing:
        listing.write("\n".join(lines) + "\n")
    return {thesis: THESIS}


# name, tamper, what the uninstaller says of the user's file (None: the whole
# list is refused and nothing of the install is removed)
ROWS = [
    ("a line that climbs out with ..", climbing_line, "Left ../../../Documents/thesis.txt"),
    ("a line that climbs out from inside a place", climbing_inside_a_place,
     "Left lib/lettersum/../../../Documents/thesis.txt"),
    ("an absolute path", absolute_line, "the list names it in a way the install never writes"),
    ("a path under the prefix outside the install's places", outside_the_places,
     "it is not in a place of the install"),
    ("the user's own script as ~/.local/bin/lettersum", own_script_in_bin,
     "it is no longer the link to Lettersum"),
    ("~/.local/bin/lettersum a link to another program", link_to_another_program,
     "it is no longer the link to Lettersum"),
    ("a recorded link that leads elsewhere", link_elsewhere_recorded,
     "it is no longer the link to Lettersum"),
    ("an installed file the user edited", edited_man_page, "it has changed since the install"),
    ("an installed file the user replaced", replaced_help, "it has changed since the install"),
    ("a line naming a folder", folder_line, "no longer the file the install made"),
    ("a line naming the profile", profile_line, "Kept the profile"),
    ("an installed folder replaced by a link to the user's", folder_through_a_link,
     "reached through a symbolic link"),
    ("a program-folder line that climbs out", changed_program_folder_line, None),
]


def tampered_row(build, work, index, name, tamper, says):
    print("--", name)
    install = Install(build, work, "row%d" % index)
    kept = tamper(install)
    result = install.uninstall()
    print(result.stdout + result.stderr, end="")
    for path, data in kept.items():
        check(os.path.lexists(path), "%s: %s is still there" % (name, path))
        if data is not None:
            with open(path, "rb") as file:
                check(file.read() == data, "%s: %s keeps its bytes" % (name, path))
    if says is None:
        check(result.returncode == 1, "%s: the uninstall refuses the list" % name)
        check(install.installed <= tree(install.prefix),
              "%s: nothing of the install is removed" % name)
        return
    check(result.returncode == 0, "%s: the uninstall ends with exit code 0" % name)
    check(says in result.stdout, "%s: it says what it left (%r)" % (name, says))
    left = tree(install.prefix) - set(kept)
    ours_left = {path for path in left if path in install.installed}
    # The uninstaller stays beside what it left, so it can be run again.
    check(ours_left <= {os.path.join(install.folder, "uninstall"), install.list},
          "%s: every other file of the install is removed (left: %s)" % (name, sorted(ours_left)))
    check(not (left - install.installed - set(kept)),
          "%s: nothing new is left (%s)" % (name, sorted(left - install.installed - set(kept))))


# ------------------------------------------------------------ untouched installs

def run_twice_then_purge(build, source, work):
    print("-- plain uninstall, again, then --purge")
    install = Install(build, work, "again")
    profile = install.user_file(".local/lib/lettersum/lettersum.INI", b"# profile v1\n")
    kept = {profile, os.path.join(install.folder, "uninstall"), install.list}
    for run in ("first", "second"):
        result = install.uninstall()
        print(result.stdout + result.stderr, end="")
        check(result.returncode == 0, "the %s plain uninstall ends with exit code 0" % run)
        check(tree(install.prefix) == kept,
              "after the %s: the profile, the uninstaller and its list stay" % run)
        check("--purge" in result.stdout, "it says how to remove the profile too")
    doc = install.path(".local/share/doc/lettersum")
    check(not os.path.exists(doc), "share/doc/lettersum is gone with its file")
    result = install.uninstall("--purge")
    print(result.stdout + result.stderr, end="")
    check(result.returncode == 0, "--purge after a plain uninstall ends with exit code 0")
    check(tree(install.prefix) == set(), "--purge leaves no file")
    check(not os.path.exists(install.folder), "--purge removes the program folder")
    check(not any(d.endswith("lettersum") for d in folders(install.prefix)),
          "no folder named lettersum is left")

    print("-- no profile: one plain uninstall")
    install = Install(build, work, "once")
    result = install.uninstall()
    check(result.returncode == 0 and tree(install.prefix) == set(),
          "without a profile a plain uninstall leaves nothing, itself included")

    print("-- scripts/uninstall --prefix, then --purge")
    install = Install(build, work, "source")
    install.user_file(".local/lib/lettersum/lettersum.INI", b"# profile v1\n")
    script = os.path.join(source, "scripts", "uninstall")
    result = install.uninstall("--prefix", install.prefix, script=script)
    check(result.returncode == 0 and len(tree(install.prefix)) == 3,
          "scripts/uninstall keeps the profile and the installed uninstaller")
    result = install.uninstall("--purge", "--prefix", install.prefix, script=script)
    check(result.returncode == 0 and not os.path.exists(install.folder),
          "scripts/uninstall --purge removes the rest")


def run(build, source, work):
    for index, (name, tamper, says) in enumerate(ROWS):
        tampered_row(build, work, index, name, tamper, says)
    run_twice_then_purge(build, source, work)


def main():
    build, source = sys.argv[1:3]
    return run_in_work_folder(
        "lettersum-uninstall.",
        lambda work: run(os.path.abspath(build), os.path.abspath(source), work))


if __name__ == "__main__":
    sys.exit(main())
