#!/bin/bash
# Each manual page given is read by groff with every warning on: a line troff
# takes for a request it does not know (a bare "..." at the start of a line)
# is dropped from the page without a word to the reader.
set -u
status=0
for page in "$@"; do
  said=$(groff -man -ww -z "$page" 2>&1)
  if [ -n "$said" ]; then
    echo "$page:"
    echo "$said"
    status=1
  fi
done
exit $status
