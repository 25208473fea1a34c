#!/bin/sh
# Writes, for the program's link, one --undefined option per symbol of the
# project that the objects of the archive $2 call and do not define
# themselves: the program then holds all of them, whether it calls them or
# not, and exports them to the module made of that archive, which finds
# them there when it is loaded. $1 is nm; $3 the file written.
set -e
"$1" --format=posix "$2" | awk '
  $2 == "U" && $1 ~ /2qm/ { wanted[$1] = 1 }
  NF >= 2 && $2 != "U" && $2 != "w" && $2 != "v" { defined[$1] = 1 }
  END { for (s in wanted) if (!(s in defined)) print "--undefined=" s }' | LC_ALL=C sort > "$3.new"
mv "$3.new" "$3"
