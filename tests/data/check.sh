#!/usr/bin/env bash
# Checks of the installed desktop files, as the desktop, the software
# centres and man read them. One check a call:
#
#   check.sh install BUILD PREFIX       installs the build afresh into PREFIX
#   check.sh desktop-entry TREE ID CLASS
#                                       desktop-file-validate, what the entry names exists,
#                                       StartupWMClass is the window class CLASS
#   check.sh metainfo TREE ID [FILE]    appstreamcli validate (FILE, else the installed
#                                       metainfo) and validate-tree
#   check.sh man-page TREE              groff's warnings and the NAME line for whatis
#   check.sh archive BUILD TREE         the release archive holds the installed tree
#   check.sh install-warning BUILD      a warning exactly for folders the users cannot write
#
# Any message of a validator fails the check unless it is one of the few
# explained below.
set -euo pipefail

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

# AppStream's notes on the metainfo that are expected, each with its reason.
# cid-contains-uppercase-letter (pedantic): the id keeps the capital of the
# program's name, in the reverse-DNS form freedesktop.org's Desktop Entry
# standard recommends (org.example.FooViewer); the validator only prefers
# lower case.
explained_appstream_tags=(cid-contains-uppercase-letter)

# appstreamcli prints each issue as "X: ID:LINE: TAG ...": fails on any
# tag that is not explained above.
unexplained_appstream_issues() {
  local tag
  while read -r _ _ tag _; do
    case " ${explained_appstream_tags[*]} " in
      *" $tag "*) ;;
      *) echo "$tag" ;;
    esac
  done < <(grep -E '^ *[EWIP]: ' <<<"$1" || true)
}

check_install() {
  local build=$1 prefix=$2
  rm -rf "$prefix"
  mkdir -p "$prefix"
  # The tree's own folder stands for the home folder: no warning expected.
  HOME=$prefix cmake --install "$build" --prefix "$prefix" >"$prefix.log" 2>&1 ||
    { cat "$prefix.log"; fail "cmake --install"; }
  grep -q 'CMake Warning' "$prefix.log" && { cat "$prefix.log"; fail "a warning for a home folder"; }
  echo "installed into $prefix"
}

check_desktop_entry() {
  local tree=$1 id=$2 class=$3
  local entry=$tree/share/applications/$id.desktop
  local out
  out=$(desktop-file-validate "$entry" 2>&1) || { echo "$out"; fail "desktop-file-validate $entry"; }
  [ -z "$out" ] || { echo "$out"; fail "desktop-file-validate has something to say"; }
  echo "ok: desktop-file-validate $entry"
  # The icon and the program the entry names are the installed ones.
  grep -qx "Icon=$id" "$entry" || fail "Icon is not $id"
  [ -f "$tree/share/icons/hicolor/scalable/apps/$id.svg" ] || fail "no scalable icon $id"
  grep -qx "StartupWMClass=$class" "$entry" || fail "StartupWMClass is not $class"
  local try_exec
  try_exec=$(sed -n 's/^TryExec=//p' "$entry" | sed 's/\\\\/\\/g')
  [ -x "$try_exec" ] || fail "TryExec $try_exec is not the installed program"
  echo "ok: the entry names the installed icon and program"
}

check_metainfo() {
  local tree=$1 id=$2 file=${3:-$1/share/metainfo/$2.metainfo.xml}
  local out rc=0 unexplained
  out=$(appstreamcli validate --no-net --pedantic --explain "$file" 2>&1) || rc=$?
  echo "$out"
  [ $rc -eq 0 ] || fail "appstreamcli validate $file"
  unexplained=$(unexplained_appstream_issues "$out")
  [ -z "$unexplained" ] || fail "unexplained issues: $unexplained"
  # The tree as a whole: the metainfo's launchable is the installed entry.
  rc=0
  out=$(appstreamcli validate-tree --no-net --pedantic --explain "$tree" 2>&1) || rc=$?
  echo "$out"
  [ $rc -eq 0 ] || fail "appstreamcli validate-tree $tree"
  unexplained=$(unexplained_appstream_issues "$out")
  [ -z "$unexplained" ] || fail "unexplained issues: $unexplained"
  echo "ok: the metainfo validates, alone and in the installed tree"
}

check_man_page() {
  local page=$1/share/man/man1/lettersum.1
  local out
  out=$(groff -t -man -ww -z -Tutf8 "$page" 2>&1) || { echo "$out"; fail "groff $page"; }
  [ -z "$out" ] || { echo "$out"; fail "groff warns"; }
  out=$(MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null) || fail "man $page"
  [ -z "$out" ] || { echo "$out"; fail "man warns"; }
  # whatis and apropos find the page by its NAME line.
  out=$(lexgrog "$page") || fail "lexgrog finds no NAME line"
  case $out in
    *"lettersum - "*) echo "ok: $out" ;;
    *) fail "NAME line: $out" ;;
  esac
}

file_list() {
  (cd "$1" && find . \( -type f -o -type l \) | sort)
}

check_archive() {
  local build=$1 tree=$2
  local work
  work=$(mktemp -d "${TMPDIR:-/tmp}/lettersum-archive.XXXXXX")
  trap 'rm -rf "$work"' RETURN
  (cd "$work" && cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1) ||
    { cat "$work/cpack.log"; fail "cpack"; }
  local archive=$work/out/lettersum-1.0-Linux-x86_64.tar.gz
  [ -f "$archive" ] || { ls "$work/out"; fail "no archive lettersum-1.0-Linux-x86_64.tar.gz"; }
  # Unpacked into ~/.local as it is: the same files as the install.
  mkdir -p "$work/home/.local"
  tar -xzf "$archive" -C "$work/home/.local"
  diff <(file_list "$tree") <(file_list "$work/home/.local") ||
    fail "the archive's files differ from the install's"
  [ "$(readlink "$work/home/.local/bin/lettersum")" = ../lib/lettersum/lettersum ] ||
    fail "bin/lettersum is not the relative link to the program"
  local entry=$work/home/.local/share/applications/$(basename "$tree"/share/applications/*.desktop)
  desktop-file-validate "$entry" || fail "the archive's desktop entry"
  grep -qx 'Exec=sh -c "cd ~/.local/lib/lettersum && exec ./lettersum"' "$entry" ||
    fail "the archive's entry does not start the program in ~/.local/lib/lettersum"
  # Its program runs from there: the uninstall script finds every file.
  HOME=$work/home "$work/home/.local/lib/lettersum/uninstall" >/dev/null
  [ -z "$(file_list "$work/home/.local")" ] || fail "uninstall left files of the archive"
  echo "ok: $(basename "$archive") unpacks into ~/.local as the install, and uninstalls"
}

check_install_warning() {
  local build=$1
  local work
  work=$(mktemp -d "${TMPDIR:-/tmp}/lettersum-warning.XXXXXX")
  trap 'rm -rf "$work"' RETURN
  mkdir -p "$work/user"
  HOME=$work/user cmake --install "$build" --prefix "$work/user/.local" >"$work/own.log" 2>&1 ||
    { cat "$work/own.log"; fail "install into the home folder"; }
  grep -q 'CMake Warning' "$work/own.log" && { cat "$work/own.log"; fail "warned for a home folder"; }
  echo "ok: no warning for a prefix in the home folder"
  HOME=$work/user cmake --install "$build" --prefix "$work/usr-local" >"$work/system.log" 2>&1 ||
    { cat "$work/system.log"; fail "install into a folder outside the home folder"; }
  grep -q 'CMake Warning' "$work/system.log" &&
    grep -q "does not start when it cannot create that file there" "$work/system.log" &&
    grep -q -- "--prefix ~/.local" "$work/system.log" ||
    { cat "$work/system.log"; fail "no warning for a folder outside the home folder"; }
  echo "ok: a warning for a prefix outside the home folder"
  # As root installing to a user's home (sudo keeps root's HOME).
  HOME=/root cmake --install "$build" --prefix "$work/user/.local" >"$work/sudo.log" 2>&1 ||
    { cat "$work/sudo.log"; fail "install as root"; }
  grep -q 'CMake Warning' "$work/sudo.log" || fail "no warning for another's home folder"
  echo "ok: a warning for a prefix in another's home folder"
}

what=$1
shift
case $what in
  install) check_install "$@" ;;
  desktop-entry) check_desktop_entry "$@" ;;
  metainfo) check_metainfo "$@" ;;
  man-page) check_man_page "$@" ;;
  archive) check_archive "$@" ;;
  install-warning) check_install_warning "$@" ;;
  *) fail "unknown check $what" ;;
esac
