#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Where aerimon-calc's chart goes, tried from outside as a careless or
hostile user would, on the real program:

    chart_output_test.py AERIMON_CALC

- destinations: a device node, a FIFO and standard output behind a link are
  refused before the run and left as they were; a symbolic link is followed;
  a file with two names is refused; a file keeps its permissions; the file
  standard output goes to or standard input comes from is refused;
- closed standard descriptors: the rows never land in the chart, nor the
  chart's temporary file in the rows; a run that needs the closed stream is
  refused, a closed standard error only loses the messages;
- SIGINT, SIGTERM and SIGHUP during a run remove the temporary file and end
  the run by the signal; an ignored SIGHUP stays ignored;
- destinations that cannot take the chart are refused before the first row;
- failed writes say why, and a reader that goes away is no failure of the
  chart.

Everything happens in a scratch folder the test makes; cases that need root
(a device node, a small file system, another user) say so and are skipped
where the test cannot make them.
"""
import contextlib
import os
import signal
import stat
import subprocess
import sys
import tempfile
import time

CALC = os.path.abspath(sys.argv[1])
failures = []
skipped = []


def check(condition, message):
    if not condition:
        failures.append(message)
    return condition


def run(args, cwd, stdin=b"", stdout=subprocess.PIPE, shell_redirect=None, timeout=60):
    """Runs the tool in `cwd`; shell_redirect (such as ">&-") is applied by a
    shell that then execs the tool."""
    command = [CALC] + args
    if shell_redirect:
        command = ["bash", "-c", 'exec "$@" ' + shell_redirect, "bash"] + command
    return subprocess.run(command, cwd=cwd, input=stdin, stdout=stdout, stderr=subprocess.PIPE,
                          timeout=timeout)


def temporaries(folder):
    return [f for f in os.listdir(folder) if f.startswith(".aerimon-chart-")]


def is_chart(path):
    with open(path, "rb") as f:
        head = f.read(16)
    return head.startswith(b"<?xml") or head.startswith(b"\x89PNG")


@contextlib.contextmanager
def scratch(parent, name):
    folder = os.path.join(parent, name)
    os.mkdir(folder)
    yield folder
    check(not temporaries(folder), f"{name}: a temporary chart file was left: {temporaries(folder)}")


# --- destinations -------------------------------------------------------------

def write(path, text):
    with open(path, "w") as f:
        f.write(text)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def check_destinations(work):
    def device(folder):
        os.mknod(os.path.join(folder, "device.svg"), stat.S_IFCHR | 0o666, os.makedev(1, 3))

    def fifo(folder):
        os.mkfifo(os.path.join(folder, "fifo.svg"))

    def linked(folder):
        write(os.path.join(folder, "target.svg"), "old")
        os.symlink("target.svg", os.path.join(folder, "link.svg"))

    def dangling(folder):
        os.symlink("sub/new.svg", os.path.join(folder, "link.svg"))
        os.mkdir(os.path.join(folder, "sub"))

    def two_names(folder):
        write(os.path.join(folder, "one.svg"), "old")
        os.link(os.path.join(folder, "one.svg"), os.path.join(folder, "two.svg"))

    def private(folder):
        write(os.path.join(folder, "private.svg"), "old")
        os.chmod(os.path.join(folder, "private.svg"), 0o600)

    def group_readable(folder):
        write(os.path.join(folder, "shared.png"), "old")
        os.chmod(os.path.join(folder, "shared.png"), 0o640)

    def output_link(folder):
        os.symlink("/proc/self/fd/1", os.path.join(folder, "stdout.svg"))

    def rows_file(folder):
        write(os.path.join(folder, "in.csv"), "20,14\n")

    def unchanged(name, kind):
        def after(folder):
            mode = os.lstat(os.path.join(folder, name)).st_mode
            return check(kind(mode), f"{name} is no longer what it was: mode {oct(mode)}")
        return after

    def chart_at(name, mode=None, link=None):
        def after(folder):
            path = os.path.join(folder, name)
            check(os.path.isfile(path) and is_chart(path), f"{name} holds no chart")
            if mode is not None:
                got = stat.S_IMODE(os.stat(path).st_mode)
                check(got == mode, f"{name}: permissions {oct(got)}, not {oct(mode)}")
            if link is not None:
                check(os.path.islink(os.path.join(folder, link)), f"{link} is no longer a link")
        return after

    def both_old(folder):
        one, two = os.path.join(folder, "one.svg"), os.path.join(folder, "two.svg")
        check(read(one) == b"old" and os.path.samefile(one, two), "the hard links were parted")

    def rows_kept(folder):
        check(read(os.path.join(folder, "in.csv")) == b"20,14\n", "the input file was replaced")

    svg = ["--chart-format", "svg"]
    # (name, set-up, arguments, where standard output goes, status, message, check)
    cases = [
        ("device node", device, ["20", "14", "--chart", "device.svg"], None, 2,
         "it is a character device", unchanged("device.svg", stat.S_ISCHR)),
        ("FIFO", fifo, ["20", "14", "--chart", "fifo.svg"], None, 2, "it is a pipe (FIFO)",
         unchanged("fifo.svg", stat.S_ISFIFO)),
        ("standard output, a pipe, behind a link", output_link,
         ["20", "14", "--chart", "stdout.svg"] + svg, None, 2, "it is a pipe (FIFO)",
         unchanged("stdout.svg", stat.S_ISLNK)),
        ("standard output, a file, behind a link", output_link,
         ["20", "14", "--chart", "stdout.svg"] + svg, "out.txt", 2,
         "it is where standard output goes", unchanged("stdout.svg", stat.S_ISLNK)),
        ("symbolic link", linked, ["20", "14", "--chart", "link.svg"], None, 0, None,
         chart_at("target.svg", link="link.svg")),
        ("link to a new file", dangling, ["20", "14", "--chart", "link.svg"], None, 0, None,
         chart_at("sub/new.svg", link="link.svg")),
        ("two hard links", two_names, ["20", "14", "--chart", "one.svg"], None, 2,
         "it has 2 names (hard links)", both_old),
        ("a private file", private, ["20", "14", "--chart", "private.svg"], None, 0, None,
         chart_at("private.svg", mode=0o600)),
        ("a group's file", group_readable, ["20", "14", "--chart", "shared.png"], None, 0, None,
         chart_at("shared.png", mode=0o640)),
        ("the rows' own file", None, ["--csv", "--chart", "out.csv"] + svg, "out.csv", 2,
         "it is where standard output goes", None),
        ("the input's own file", rows_file, ["--csv", "--chart", "in.csv"] + svg, None, 2,
         "it is where standard input comes from", rows_kept),
    ]
    for number, (name, set_up, args, output, status, message, after) in enumerate(cases):
        with scratch(work, f"destination-{number}") as folder:
            if set_up:
                try:
                    set_up(folder)
                except PermissionError as e:
                    skipped.append(f"{name}: cannot be made here ({e}); mknod needs root")
                    continue
            stdin = open(os.path.join(folder, "in.csv"), "rb") if set_up is rows_file else None
            out = open(os.path.join(folder, output), "wb") if output else subprocess.PIPE
            result = subprocess.run([CALC] + args, cwd=folder, stdin=stdin or subprocess.DEVNULL,
                                    stdout=out, stderr=subprocess.PIPE, timeout=60)
            for f in (stdin, out):
                if f not in (None, subprocess.PIPE):
                    f.close()
            errors = result.stderr.decode()
            check(result.returncode == status,
                  f"{name}: status {result.returncode}, not {status}: {errors}")
            if message:
                check(message in errors, f"{name}: message {errors!r} lacks {message!r}")
            if status == 2 and output is None:
                check(result.stdout == b"", f"{name}: the run started: {result.stdout[:80]!r}")
            if after:
                after(folder)


# --- closed standard descriptors ---------------------------------------------------

def check_closed_descriptors(work):
    rows = b"61,14\n20,14\n"
    # (redirect, arguments, status, message, the chart expected)
    cases = [
        (">&-", ["--csv", "--chart", "c.svg"], 1, "standard output is closed, so the rows", False),
        (">&-", ["20", "14", "--chart", "c.svg"], 1, "standard output is closed, so the figures",
         False),
        (">&-", ["20", "14", "--chart", "-", "--chart-format", "svg"], 1,
         "standard output is closed, so the chart", False),
        (">&-", ["--version"], 1, "standard output is closed, so the version", False),
        ("<&-", ["--csv", "--chart", "c.svg"], 1, "standard input is closed", False),
        ("<&-", ["--csv"], 1, "standard input is closed", False),
        ("<&-", ["--epw", "-", "--chart", "c.svg"], 1, "standard input is closed, and --epw -",
         False),
        ("<&-", ["20", "14", "--chart", "c.svg"], 0, None, True),  # reads no input
        ("2>&-", ["--csv", "--chart", "c.svg"], 1, None, True),     # loses the messages
        ("2>&-", ["--csv", "--jobs", "3", "--chart", "c.svg"], 1, None, True),
    ]
    for number, (redirect, args, status, message, drawn) in enumerate(cases):
        name = f"{redirect} {' '.join(args)}"
        with scratch(work, f"closed-{number}") as folder:
            result = run(args, folder, stdin=rows, shell_redirect=redirect)
            errors = result.stderr.decode()
            check(result.returncode == status, f"{name}: status {result.returncode}, not {status}")
            if message:
                check(message in errors, f"{name}: message {errors!r} lacks {message!r}")
            chart = os.path.join(folder, "c.svg")
            check(os.path.exists(chart) == drawn, f"{name}: chart {'missing' if drawn else 'made'}")
            if drawn:
                content = read(chart)
                check(content.startswith(b"<?xml") and b"aerimon-calc:" not in content and
                      b"dry_c" not in content, f"{name}: the chart holds rows or messages")
            if redirect == "2>&-":
                check(result.stdout.count(b"\n") == 2 and result.stdout.endswith(b"0.00\n"),
                      f"{name}: rows {result.stdout!r}")


# --- signals ------------------------------------------------------------------------

def wait_for(condition, seconds=20):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if condition():
            return True
        time.sleep(0.01)
    return False


def check_signals(work):
    # The run waits for rows on a pipe the test holds open, so it is in the
    # middle of its run when the signal comes.
    cases = [(signal.SIGINT, "1"), (signal.SIGTERM, "1"), (signal.SIGHUP, "1"),
             (signal.SIGTERM, "4")]
    for sig, jobs in cases:
        name = f"{signal.Signals(sig).name} with {jobs} job(s)"
        with scratch(work, f"signal-{sig}-{jobs}") as folder:
            run_ = subprocess.Popen([CALC, "--csv", "--jobs", jobs, "--chart", "c.png"], cwd=folder,
                                    stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                                    stderr=subprocess.PIPE)
            run_.stdin.write(b"20,14\n" * 1000)
            run_.stdin.flush()
            if not check(wait_for(lambda: temporaries(folder)), f"{name}: no temporary file"):
                run_.kill()
            run_.send_signal(sig)
            try:
                status = run_.wait(timeout=20)
            except subprocess.TimeoutExpired:
                run_.kill()
                status = "still running"
            run_.stdin.close()
            check(status == -sig, f"{name}: ended with {status}, not by the signal")
            check(not os.path.exists(os.path.join(folder, "c.png")), f"{name}: a chart was made")

    # An ignored SIGHUP (nohup) stays ignored: the run goes on to its chart.
    with scratch(work, "signal-ignored") as folder:
        run_ = subprocess.Popen([CALC, "--csv", "--chart", "c.png"], cwd=folder,
                                stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                                preexec_fn=lambda: signal.signal(signal.SIGHUP, signal.SIG_IGN))
        run_.stdin.write(b"20,14\n")
        run_.stdin.flush()
        wait_for(lambda: temporaries(folder))
        run_.send_signal(signal.SIGHUP)
        time.sleep(0.2)
        run_.stdin.close()
        status = run_.wait(timeout=20)
        check(status == 0 and is_chart(os.path.join(folder, "c.png")),
              f"ignored SIGHUP: status {status}")


# --- destinations that cannot take the chart, before the first row ----------------

def as_nobody():
    """The command prefix that runs a program as user nobody; none where the
    test cannot (not root, no setpriv, or the tool out of nobody's reach)."""
    if os.geteuid() != 0:
        return None
    prefix = ["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"]
    try:
        probe = subprocess.run(prefix + [CALC, "--version"], capture_output=True, timeout=20)
    except (OSError, subprocess.TimeoutExpired):
        return None
    return prefix if probe.returncode == 0 else None


def check_bad_destinations(work):
    rows = b"20,14\n" * 10
    with scratch(work, "long-name") as folder:
        result = run(["--csv", "--chart", "x" * 300 + ".svg"], folder, stdin=rows)
        check(result.returncode == 2 and b"File name too long" in result.stderr and
              result.stdout == b"", f"a name too long: status {result.returncode}, "
              f"{result.stderr[:200]!r}, rows {result.stdout[:60]!r}")
    nobody = as_nobody()
    if not nobody:
        skipped.append("sticky folder: needs root, setpriv and the tool within nobody's reach")
        return
    with scratch(work, "sticky") as folder:
        os.chmod(folder, 0o1777)
        theirs = os.path.join(folder, "theirs.svg")
        write(theirs, "old")
        os.chmod(theirs, 0o666)  # writable by all: only the sticky bit stands in the way
        result = subprocess.run(nobody + [CALC, "--csv", "--chart", "theirs.svg"], cwd=folder,
                                input=rows, capture_output=True, timeout=60)
        check(result.returncode == 2 and b"the folder is sticky" in result.stderr and
              result.stdout == b"" and read(theirs) == b"old",
              f"sticky folder: status {result.returncode}, {result.stderr[:200]!r}")


# --- write failures -----------------------------------------------------------------

@contextlib.contextmanager
def small_file_system(parent):
    """A 64 KiB tmpfs mounted in the scratch folder; none where it cannot be."""
    mount_point = os.path.join(parent, "small")
    os.mkdir(mount_point)
    try:
        made = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=64k", "tmpfs", mount_point],
                              capture_output=True).returncode == 0
    except OSError:
        made = False
    try:
        yield mount_point if made else None
    finally:
        if made:
            subprocess.run(["umount", mount_point])


def check_write_failures(work):
    many = b"20,14\n" * 20000
    with scratch(work, "reader-leaves") as folder:
        # The chart alone on standard output: quiet, as the rows are.
        reader = subprocess.Popen(["head", "-c", "10"], stdin=subprocess.PIPE,
                                  stdout=subprocess.DEVNULL)
        result = subprocess.run([CALC, "20", "14", "--chart", "-", "--chart-format", "svg"],
                                cwd=folder, stdout=reader.stdin, stderr=subprocess.PIPE)
        reader.stdin.close()
        reader.wait()
        check(result.returncode == 1 and result.stderr == b"",
              f"--chart - | head: status {result.returncode}, {result.stderr!r}")

        # The rows' reader goes away: the rows stop, the chart is of the whole
        # run, and nothing failed but the reader.
        whole = run(["--csv", "--chart", "whole.svg"], folder, stdin=many,
                    stdout=subprocess.DEVNULL)
        check(whole.returncode == 0, f"the whole run: status {whole.returncode}")
        reader = subprocess.Popen(["head", "-n", "1"], stdin=subprocess.PIPE,
                                  stdout=subprocess.DEVNULL)
        cut = subprocess.run([CALC, "--csv", "--chart", "cut.svg"], cwd=folder, input=many,
                             stdout=reader.stdin, stderr=subprocess.PIPE)
        reader.stdin.close()
        reader.wait()
        check(cut.returncode == 1 and cut.stderr == b"",
              f"--csv --chart FILE | head: status {cut.returncode}, {cut.stderr!r}")
        check(os.path.exists(os.path.join(folder, "cut.svg")) and
              read(os.path.join(folder, "cut.svg")) == read(os.path.join(folder, "whole.svg")),
              "--csv --chart FILE | head: not the chart of the whole run")

    full = "No space left on device"
    if os.path.exists("/dev/full"):
        with scratch(work, "dev-full") as folder:
            for args in (["20", "14", "--chart", "-", "--chart-format", "png"],
                         ["--csv", "--chart", "c.svg"]):
                with open("/dev/full", "wb") as out:
                    result = run(args, folder, stdin=many, stdout=out)
                check(result.returncode == 1 and full in result.stderr.decode() and
                      not os.path.exists(os.path.join(folder, "c.svg")),
                      f"{' '.join(args)} > /dev/full: status {result.returncode}, "
                      f"{result.stderr!r}")
    else:
        skipped.append("/dev/full: not here")
    with scratch(work, "full-disk") as folder, small_file_system(folder) as small:
        if not small:
            skipped.append("a full file system: cannot mount a tmpfs here (needs root)")
        else:
            result = run(["20", "14", "--chart", "small/chart.png"], folder,
                         stdout=subprocess.DEVNULL)
            errors = result.stderr.decode()
            check(result.returncode == 1 and full in errors and "small/chart.png" in errors,
                  f"a full file system: status {result.returncode}, {errors!r}")
            check(os.listdir(small) == [], f"a full file system: left {os.listdir(small)}")


def main():
    with tempfile.TemporaryDirectory(prefix="aerimon-chart-output.") as work:
        os.chmod(work, 0o755)  # the sticky case runs the tool as another user
        check_destinations(work)
        check_closed_descriptors(work)
        check_signals(work)
        check_bad_destinations(work)
        check_write_failures(work)
    for note in skipped:
        print("skipped:", note)
    for failure in failures:
        print("FAIL:", failure)
    print(f"{len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
