#!/usr/bin/env python3
"""Checks how a build compiled the game, from its compile_commands.json.

Always: every source is compiled with floating-point contraction off (the last -ffp-contract
wins) and without any fast-math option, so a seed and a script give the same run on every machine.
With --hardened BINARY (the packaged Release build): every source also has Debian's hardening
flags (fortify, stack protector), and the linked program is position independent, its relocations
read-only after start (relro) and bound at start (bind-now), and calls the checked functions.

  check_build_flags.py BUILD_DIR [--hardened BINARY]
"""
import json
import shlex
import subprocess
import sys
from pathlib import Path

FAST_MATH = ("-ffast-math", "-Ofast", "-funsafe-math-optimizations", "-fassociative-math",
             "-ffinite-math-only", "-freciprocal-math")


def Arguments(i_entry):
    return i_entry["arguments"] if "arguments" in i_entry else shlex.split(i_entry["command"])


def FlagProblems(i_args, i_hardened):
    problems = []
    contract = [a for a in i_args if a.startswith("-ffp-contract=")]
    if not contract or contract[-1] != "-ffp-contract=off":
        problems.append("floating-point contraction is " + (contract[-1] if contract else "the compiler's default"))
    problems += [a + " is on" for a in i_args if a in FAST_MATH]
    if i_hardened:
        fortify = [a for a in i_args if a.startswith("-D_FORTIFY_SOURCE=")]
        if not fortify or fortify[-1] not in ("-D_FORTIFY_SOURCE=2", "-D_FORTIFY_SOURCE=3"):
            problems.append("not fortified (" + (fortify[-1] if fortify else "no -D_FORTIFY_SOURCE") + ")")
        if not any(a in ("-fstack-protector-strong", "-fstack-protector-all") for a in i_args):
            problems.append("no stack protector")
        if any(a.startswith("-O0") for a in i_args) or not any(a.startswith("-O") for a in i_args):
            problems.append("not optimised (fortify needs it)")
    return problems


def Readelf(i_option, i_binary):
    return subprocess.run(["readelf", "-W", i_option, i_binary], check=True, capture_output=True, text=True).stdout


def BinaryProblems(i_binary):
    problems = []
    if "DYN" not in next((l for l in Readelf("-h", i_binary).splitlines() if "Type:" in l), ""):
        problems.append("not position independent")
    if "GNU_RELRO" not in Readelf("-l", i_binary):
        problems.append("no relro segment")
    dynamic = Readelf("-d", i_binary)
    if "BIND_NOW" not in dynamic and not any("FLAGS_1" in l and " NOW" in l for l in dynamic.splitlines()):
        problems.append("not bound at start (no bind-now)")
    symbols = Readelf("--dyn-syms", i_binary)
    if "__stack_chk_fail" not in symbols:
        problems.append("no stack protector calls")
    if not any(w.startswith("__") and w.split("@")[0].endswith("_chk") and w.split("@")[0] != "__stack_chk_fail"
               for w in symbols.split()):
        problems.append("no fortified (_chk) calls")
    return problems


def main(i_argv):
    if len(i_argv) not in (2, 4) or (len(i_argv) == 4 and i_argv[2] != "--hardened"):
        print(__doc__, file=sys.stderr)
        return 2
    hardened = len(i_argv) == 4
    entries = json.loads((Path(i_argv[1]) / "compile_commands.json").read_text())
    if not entries:
        print("compile_commands.json lists no sources", file=sys.stderr)
        return 1
    failed = 0
    for entry in entries:
        for problem in FlagProblems(Arguments(entry), hardened):
            print(f"{entry['file']}: {problem}", file=sys.stderr)
            failed += 1
    if hardened:
        for problem in BinaryProblems(i_argv[3]):
            print(f"{i_argv[3]}: {problem}", file=sys.stderr)
            failed += 1
    print(f"{len(entries)} sources checked{' and ' + i_argv[3] if hardened else ''}: {failed} problems")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
