#!/bin/bash
# check-program.sh PROGRAM
# Checks that the built saver is one self-contained file: a PE32+ executable
# for the Windows GUI subsystem that imports only DLLs every Windows has,
# with no DLL beside it.
set -euo pipefail
program=$1
objdump=x86_64-w64-mingw32-objdump

fail() { echo "check-program: $program: $*" >&2; exit 1; }

[[ -f $program ]] || fail "missing"
headers=$("$objdump" -p "$program") || fail "not a PE file"
grep -q 'file format pei-x86-64' <<<"$headers" || fail "not a 64-bit PE file"
grep -Eq '^Magic[[:space:]]+020b' <<<"$headers" || fail "not PE32+"
grep -Eq '^Subsystem[[:space:]]+00000002' <<<"$headers" || fail "not a GUI-subsystem program"

system_dlls='^(kernel32|user32|gdi32|advapi32|shell32|ole32|oleaut32|comctl32|comdlg32|shlwapi|windowscodecs|msimg32|msvcrt|ucrtbase|winmm|version|uxtheme|imm32|gdiplus|ntdll|api-ms-win-[a-z0-9-]+)\.dll$'
while read -r dll; do
  [[ ${dll,,} =~ $system_dlls ]] || fail "imports $dll, which is not a system DLL"
done < <(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$headers")

shopt -s nullglob nocaseglob
beside=("$(dirname "$program")"/*.dll)
((${#beside[@]} == 0)) || fail "DLLs beside it: ${beside[*]}"
echo "check-program: $program is a single PE32+ GUI program importing only system DLLs"
