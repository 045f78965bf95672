#!/usr/bin/env bash
# Formats the C and C++ sources of the tree (under version control, or new and not ignored)
# with clang-format and the style in
# .clang-format; with --check it changes nothing, lists the files that differ from the
# style and fails if there are any.
#   scripts/format.sh [--check]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
ensure_packages "${FORMAT_PACKAGES[@]}"

check=false
case "${1:-}" in
  --check) check=true ;;
  "") ;;
  *) echo "usage: scripts/format.sh [--check]" >&2; exit 2 ;;
esac

files=()
while IFS= read -r f; do
  if [ -f "$f" ]; then files+=("$f"); fi # not one deleted but not yet committed
done < <(git ls-files --cached --others --exclude-standard '*.c' '*.cpp' '*.h')
if ! $check; then
  clang-format -i --style=file "${files[@]}"
  exit 0
fi
status=0
for f in "${files[@]}"; do
  if ! clang-format --style=file --dry-run --Werror "$f" >/dev/null 2>&1; then
    echo "not formatted: $f" >&2
    status=1
  fi
done
[ "$status" -eq 0 ] || echo "Run scripts/format.sh to format them." >&2
exit "$status"
