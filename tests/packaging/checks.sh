# SPDX-License-Identifier: GPL-3.0-or-later

# Shared by the packaging tests (bash): each check names its case, a failing one prints what was
# expected and what came, and `finish` ends the test with exit code 1 when any check failed.

checks=0
failures=0

# expect_equal NAME EXPECTED ACTUAL
expect_equal() {
    checks=$((checks + 1))
    if [ "$2" != "$3" ]; then
        failures=$((failures + 1))
        printf 'FAILED: %s\n  expected: %q\n  actual:   %q\n' "$1" "$2" "$3" >&2
    fi
}

# expect_true NAME COMMAND...: the command must succeed.
expect_true() {
    local name="$1"
    shift
    checks=$((checks + 1))
    if ! "$@"; then
        failures=$((failures + 1))
        printf 'FAILED: %s\n' "$name" >&2
    fi
}

# fail NAME MESSAGE: a check that failed with a message of its own.
fail() {
    checks=$((checks + 1))
    failures=$((failures + 1))
    printf 'FAILED: %s\n  %s\n' "$1" "$2" >&2
}

finish() {
    if [ "$failures" -gt 0 ]; then
        echo "$failures of $checks checks failed" >&2
        exit 1
    fi
    echo "all $checks checks passed"
}
