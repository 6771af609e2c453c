#!/usr/bin/env bash
# scripts/setup.sh installs what is missing through apt: on a fresh machine another apt (unattended
# upgrades) may hold the package lock, so both apt-get calls must wait for it rather than fail.
# A stand-in apt-get on PATH records how it was called; a package no machine has makes it run.
#   apt_lock_check.sh SOURCE_DIR WORK_DIR
set -euo pipefail
src="$1"; work="$2"
rm -rf "$work"; mkdir -p "$work/bin"
cat > "$work/bin/apt-get" <<'STUB'
#!/bin/sh
echo "$*" >> "$WF_APT_CALLS"
STUB
chmod +x "$work/bin/apt-get"
# Without root the script would reach for sudo: this stand-in runs the command as it is.
printf '#!/bin/sh\nexec "$@"\n' > "$work/bin/sudo"; chmod +x "$work/bin/sudo"
export WF_APT_CALLS="$work/calls"
PATH="$work/bin:$PATH" bash -c 'source "$1/scripts/setup.sh"; wf_install_packages wordfuse-no-such-package' _ "$src"
cat "$WF_APT_CALLS"
fail=0
for verb in update install; do
  line=$(grep -E "(^| )$verb( |$)" "$WF_APT_CALLS" || true)
  if [ -z "$line" ]; then echo "apt-get $verb was not run" >&2; fail=1; continue; fi
  timeout=$(sed -nE 's/.*DPkg::Lock::Timeout=([0-9]+).*/\1/p' <<<"$line")
  if [ -z "$timeout" ] || [ "$timeout" -lt 60 ]; then
    echo "apt-get $verb does not wait a minute or more for the package lock: $line" >&2; fail=1
  fi
done
grep -q "wordfuse-no-such-package" <<<"$(grep -E '(^| )install( |$)' "$WF_APT_CALLS")" || { echo "the missing package was not installed" >&2; fail=1; }
exit $fail
