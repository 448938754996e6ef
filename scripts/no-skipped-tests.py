#!/usr/bin/env python3
"""Fails when a ctest JUnit report holds a test that did not run.

ctest exits 0 when a test skips itself (GTEST_SKIP, QSKIP, a skip return code) or is disabled,
so a missing tool could silently leave a test unrun. The test command installs every tool the
tests need, so here a skipped test is a failure: each one is named with the reason it gave.

usage: no-skipped-tests.py JUNIT.xml...
"""
import sys
import xml.etree.ElementTree as ET


def unrun_tests(path):
    for case in ET.parse(path).getroot().iter("testcase"):
        if case.get("status") in ("run", "fail"):
            continue
        skipped = case.find("skipped")
        reason = skipped.get("message", "") if skipped is not None else case.get("status", "")
        out = case.findtext("system-out") or ""
        said = [line.strip() for line in out.splitlines() if "skip" in line.lower()]
        yield case.get("name"), reason, said[-3:]


def main(paths):
    if not paths:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    found = 0
    for path in paths:
        for name, reason, said in unrun_tests(path):
            found += 1
            print(f"NOT RUN: {name} ({reason})", file=sys.stderr)
            for line in said:
                print(f"    {line}", file=sys.stderr)
    if found:
        print(f"{found} test(s) did not run; every test must run here", file=sys.stderr)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
