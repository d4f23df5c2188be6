#!/bin/sh
# The tests leave the home folder of whoever runs them as it was: their
# caches, profiles and settings go to the build folder
# (cmake/test_home.cmake). Run before the first test and after the last.
#   home_folder.sh before|after LISTING BUILD_DIR
# "before" writes the names and sizes in KiB of what the home folder
# ($QUIBMAKE_RUNNERS_HOME, the HOME that CTest was started with) holds, two
# levels deep, into LISTING; "after" lists it again and fails on every name
# that the run added and every size that grew. The build folder, where the
# tests write, may be in the home folder: the folders that hold it may grow,
# and nothing in it counts.
set -eu
home=${QUIBMAKE_RUNNERS_HOME:-}
listing=$2
build=$(cd "$3" && pwd -P)
# The build folder as a name in the home folder's listing, if it is in it.
inside=""
if [ -n "$home" ] && [ -d "$home" ]; then
  home_path=$(cd "$home" && pwd -P)
  case $build in "$home_path"/*) inside=${build#"$home_path"/} ;; esac
fi
list() {
  [ -n "$home" ] && [ -d "$home" ] || return 0
  (cd "$home" && find . -mindepth 1 -maxdepth 2 -print | LC_ALL=C sort |
     while IFS= read -r name; do
       printf '%s %s\n' "$(du -sk "$name" 2>/dev/null | cut -f1)" "${name#./}"
     done)
}
case $1 in
  before)
    list >"$listing"
    echo "the home folder ${home:-(none)}: $(wc -l <"$listing") names, two levels deep" ;;
  after)
    list >"$listing.after"
    added=$(LC_ALL=C awk -v build="$inside" '
      NR == FNR { size[substr($0, index($0, " ") + 1)] = $1; next }
      { name = substr($0, index($0, " ") + 1)
        if (build != "" && (name == build || index(build "/", name "/") == 1 ||
                            index(name, build "/") == 1)) next
        if (!(name in size)) print "added: " name " (" $1 " KiB)"
        else if ($1 > size[name]) print "grew: " name " (" size[name] " KiB, now " $1 " KiB)" }
    ' "$listing" "$listing.after")
    if [ -n "$added" ]; then
      echo "the tests wrote into the home folder $home:"
      echo "$added"
      exit 1
    fi
    echo "the home folder ${home:-(none)} is as it was" ;;
esac
