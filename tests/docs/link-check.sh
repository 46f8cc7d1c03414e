#!/usr/bin/env bash
# Every relative link of README.md and docs/*.md names a file or folder that exists and, with a
# "#anchor", a heading of the Markdown file it names (anchors as GitHub makes them: lower case, spaces
# to '-', punctuation other than '-' and '_' dropped, "-1", "-2", ... for a repeated heading). Links
# with a scheme (https:, mailto:) are left alone; code spans and fenced code blocks are skipped. A path
# that begins with '/' runs from the source root.
#
#   link-check.sh <source root>
set -u
root=${1:?usage: link-check.sh <source root>}
cd "$root" || exit 1

# The anchors of the headings of a Markdown file, one a line.
anchors() {
  awk '
    /^[ \t]*(```|~~~)/ { fence = !fence; next }
    fence { next }
    /^#+[ \t]/ {
      h = $0
      sub(/^#+[ \t]+/, "", h)
      sub(/[ \t]+#*[ \t]*$/, "", h)
      h = tolower(h)
      gsub(/[^a-z0-9 _-]/, "", h)
      gsub(/ /, "-", h)
      n = seen[h]++
      print (n ? h "-" n : h)
    }' "$1"
}

# "<line>\t<target>" for every link of a Markdown file: inline links and images, and reference definitions.
links() {
  awk '
    /^[ \t]*(```|~~~)/ { fence = !fence; next }
    fence { next }
    {
      line = $0
      gsub(/`[^`]*`/, "", line)
      if (match(line, /^[ \t]*\[[^]]+\]:[ \t]*/)) {
        t = substr(line, RLENGTH + 1)
        sub(/[ \t].*/, "", t)
        print FNR "\t" t
        next
      }
      while ((i = index(line, "](")) > 0) {
        line = substr(line, i + 2)
        t = line
        if (substr(t, 1, 1) == "<") { t = substr(t, 2); sub(/>.*/, "", t) } else sub(/[ \t)].*/, "", t)
        print FNR "\t" t
      }
    }' "$1"
}

shopt -s nullglob
files=(README.md docs/*.md)
[ -f README.md ] || { echo "link-check: no README.md in $root"; exit 1; }
checked=0 broken=0
for file in "${files[@]}"; do
  while IFS=$'\t' read -r line target; do
    [[ "$target" =~ ^[a-zA-Z][a-zA-Z0-9+.-]*: ]] && continue
    checked=$((checked + 1))
    path=${target%%#*}
    anchor=
    [ "$path" = "$target" ] || anchor=${target#*#}
    if [ -z "$path" ]; then
      named=$file
    elif [ "${path:0:1}" = / ]; then
      named=${path:1}
    else
      named=$(dirname "$file")/$path
    fi
    if [ -z "$target" ] || [ ! -e "$named" ]; then
      echo "$file:$line: ($target): no such file"
      broken=$((broken + 1))
    elif [ -n "$anchor" ] && [[ "$named" == *.md ]] && ! anchors "$named" | grep -qxF -- "$anchor"; then
      echo "$file:$line: ($target): no heading with that anchor in $named"
      broken=$((broken + 1))
    fi
  done < <(links "$file")
done
echo "link-check: $checked relative links in ${#files[@]} files, $broken broken"
[ "$broken" -eq 0 ]
