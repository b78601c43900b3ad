#!/usr/bin/env bash
# Fails unless the programs import system DLLs only (a static build a player can run anywhere).
set -euo pipefail
build="$1"
shopt -s nocasematch  # Windows matches DLL names without case; MinGW's import libraries use either
allowed='^(KERNEL32|USER32|GDI32|COMDLG32|SHELL32|ADVAPI32|msvcrt|COMCTL32|bcrypt|api-ms-win-crt-[a-z0-9-]+)\.dll$'
for exe in "$build/installer/simmerlok_installer.exe" "$build/editor/simmerlok.exe" "$build/cli/simmerlok-cli.exe"; do
  dlls=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/.*DLL Name: //p')
  for dll in $dlls; do
    if ! [[ "$dll" =~ $allowed ]]; then
      echo "$exe imports $dll, which is not a system DLL" >&2
      exit 1
    fi
  done
  echo "$(basename "$exe") imports only: $(echo $dlls)"
done
