#!/bin/sh
# What help2man reads of a program, named by VYX_PROGRAM: its --help and --version, with the
# usage's continuation lines joined to its first line, as help2man takes only that line for the
# synopsis.
"$VYX_PROGRAM" "$@" | awk '
  usage && /^ +[^ ]/ { sub(/^ +/, ""); printf " %s", $0; next }
  usage { print ""; usage = 0 }
  NR == 1 && /^Usage:/ { printf "%s", $0; usage = 1; next }
  { print }
  END { if (usage) print "" }'
