#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later

# scripts/spdx on a small git tree: which files are sources, where the licence line goes in
# each comment syntax, line ends and modes kept, nothing added twice, another licence and a
# misplaced line left alone and reported.
#
#   spdx_test.sh SCRIPT
set -uo pipefail
source "$(dirname "$0")/checks.sh"
spdx="$1"
tree="$(mktemp -d)"
trap 'rm -rf "$tree"' EXIT

readonly kLine="SPDX-License-Identifier: GPL-3.0-or-later"

# name | content before | content after the fix
cases=(
    "code.cpp|#include <cmath>\n|// $kLine\n\n#include <cmath>\n"
    "src/lead_blank.h|\n#pragma once\n|// $kLine\n\n#pragma once\n"
    "src/CMakeLists.txt|add_library(x)\n|# $kLine\n\nadd_library(x)\n"
    "cmake/Find.cmake|set(x 1)\n|# $kLine\n\nset(x 1)\n"
    "scripts/run|#!/usr/bin/env bash\necho hi\n|#!/usr/bin/env bash\n# $kLine\n\necho hi\n"
    "shebang_only|#!/bin/sh|#!/bin/sh\n# $kLine\n"
    "completion.zsh|#compdef x\n_x() { }\n|#compdef x\n# $kLine\n\n_x() { }\n"
    "completion.bash|complete -F _x x\n|# $kLine\n\ncomplete -F _x x\n"
    "man/page.1|.TH X 1\n|.\\\\\" $kLine\n\n.TH X 1\n"
    "windows.cpp|int a;\r\nint b;\r\n|// $kLine\r\n\r\nint a;\r\nint b;\r\n"
    "empty.h||// $kLine\n"
    "licensed.cpp|// $kLine\n\nint a;\n|// $kLine\n\nint a;\n"
    "licensed_script|#!/bin/sh\n# $kLine\nexit 0\n|#!/bin/sh\n# $kLine\nexit 0\n"
    "notes.txt|no code here\n|no code here\n"
    "tests/data/setting.INI|[config]\n|[config]\n"
    "ignored/generated.cpp|int a;\n|int a;\n"
)
needing=(code.cpp src/lead_blank.h src/CMakeLists.txt cmake/Find.cmake scripts/run shebang_only
    completion.zsh completion.bash man/page.1 windows.cpp empty.h)

git -C "$tree" init -q
printf 'ignored/\n' >"$tree/.gitignore"
for entry in "${cases[@]}"; do
    IFS='|' read -r name before _ <<<"$entry"
    mkdir -p "$tree/$(dirname "$name")"
    printf "$before" >"$tree/$name"
done
chmod 755 "$tree/scripts/run"

output="$("$spdx" --check "$tree" 2>&1)"
expect_equal "check before the fix fails" 1 "$?"
listed="$(printf '%s\n' "$output" | sed -n 's/: no .*//p' | sort | tr '\n' ' ')"
expect_equal "check lists exactly the sources without the line" \
    "$(printf '%s\n' "${needing[@]}" | sort | tr '\n' ' ')" "$listed"
expect_true "check changes nothing" test "$(cat "$tree/code.cpp")" = "#include <cmath>"

"$spdx" "$tree" >/dev/null 2>&1
expect_equal "fix exit code" 0 "$?"
for entry in "${cases[@]}"; do
    IFS='|' read -r name _ after <<<"$entry"
    expect_equal "$name after the fix" "$(printf "$after" | od -An -c)" "$(od -An -c "$tree/$name")"
done
expect_true "script stays executable" test -x "$tree/scripts/run"
expect_true "no temporary file left" test -z "$(find "$tree" -path "$tree/.git" -prune -o -name '*.??????' -print)"

before="$(cd "$tree" && find . -path ./.git -prune -o -type f -print0 | sort -z | xargs -0 md5sum)"
again="$("$spdx" "$tree" 2>&1)"
expect_equal "second fix says nothing" "" "$again"
expect_equal "second fix changes nothing" "$before" \
    "$(cd "$tree" && find . -path ./.git -prune -o -type f -print0 | sort -z | xargs -0 md5sum)"
"$spdx" --check "$tree" >/dev/null 2>&1
expect_equal "check after the fix passes" 0 "$?"

# Another licence, or the line further down, is the author's decision: reported, not changed.
printf '// SPDX-License-Identifier: MIT\nint a;\n' >"$tree/foreign.cpp"
printf '// Header.\n// SPDX-License-Identifier: GPL-3.0-or-later\nint a;\n' >"$tree/moved.cpp"
for mode in --check fix; do
    args=("$tree")
    [ "$mode" = --check ] && args=(--check "$tree")
    output="$("$spdx" "${args[@]}" 2>&1)"
    expect_equal "$mode with another licence fails" 1 "$?"
    expect_true "$mode names the other licence" grep -q "^foreign.cpp: another licence" <<<"$output"
    expect_true "$mode names the misplaced line" grep -q "^moved.cpp: the licence line is not" <<<"$output"
done
expect_equal "other licence kept" "$(printf '// SPDX-License-Identifier: MIT\nint a;')" \
    "$(cat "$tree/foreign.cpp")"
expect_equal "misplaced line not doubled" 1 "$(grep -c SPDX "$tree/moved.cpp")"

"$spdx" --bogus >/dev/null 2>&1
expect_equal "unknown option is a usage error" 64 "$?"
finish
