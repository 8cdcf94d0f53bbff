#!/bin/sh
# Runs a command on the last two CPUs this process may use (one where it
# may use only one), so that the load a test makes there stays off the rest
# of the machine.
#   on_two_cpus.sh command [args...]
set -eu
cpus=$(taskset -pc $$ | sed 's/.*: //' | tr ',' '\n' |
    awk -F- '{ last = NF > 1 ? $2 : $1; for (c = $1; c <= last; c++) print c }' | tail -n 2 | tr '\n' ',')
exec taskset -c "${cpus%,}" "$@"
