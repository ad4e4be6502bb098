#!/usr/bin/env bash
# Checks that every #include "folder/..." of our sources points down the layers:
#   app -> shell, security -> reports -> maintenance -> foundation -> platform
# and inside platform: vb at the bottom, then os, ado and skin, then forms, then grid and
# report. A folder includes itself and what stands below it; db is the schema, for app only.
# Prints each include that points elsewhere and fails when there is one.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

# The folders each folder may include, besides itself.
allowed() {
  case "$1" in
    app)             echo "shell security reports maintenance foundation db platform/*" ;;
    shell|security)  echo "reports maintenance foundation platform/*" ;;
    reports)         echo "maintenance foundation platform/*" ;;
    maintenance)     echo "foundation platform/*" ;;
    foundation)      echo "platform/*" ;;
    db)              echo "" ;;
    platform/vb)     echo "" ;;
    platform/os|platform/ado|platform/skin) echo "platform/vb" ;;
    platform/forms)  echo "platform/skin platform/vb" ;;
    platform/grid)   echo "platform/forms platform/skin platform/vb" ;;
    platform/report) echo "platform/grid platform/forms platform/skin platform/os platform/ado platform/vb" ;;
    *)               echo "?" ;;
  esac
}

# The layer folder of a path: platform/<part> or the first folder.
layer() {
  case "$1" in
    platform/*) echo "$1" | cut -d/ -f1-2 ;;
    *)          echo "$1" | cut -d/ -f1 ;;
  esac
}

status=0
while IFS= read -r file; do
  from=$(layer "$file")
  rules=$(allowed "$from")
  if [ "$rules" = "?" ]; then
    echo "$file: the folder $from has no place in the layers (add it to scripts/check-includes.sh)"
    status=1
    continue
  fi
  while IFS=: read -r line target; do
    to=$(layer "$target")
    [ "$to" = "$from" ] && continue
    ok=0
    for r in $rules; do
      # shellcheck disable=SC2053
      [[ "$to" == $r ]] && ok=1 && break
    done
    if [ $ok -eq 0 ]; then
      echo "$file:$line: includes $target, but $from may include only: ${rules:-nothing else}"
      status=1
    fi
  done < <(grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" \
             | sed -E 's/^([0-9]+):[^"]*"([^"]+)".*/\1:\2/' | grep -E '^[0-9]+:[A-Za-z_]+/' || true)
done < <(find app shell security reports maintenance foundation db platform \
           -type f \( -name '*.h' -o -name '*.cpp' \) 2>/dev/null | sort)

[ $status -eq 0 ] && echo "Includes follow the layers."
exit $status
