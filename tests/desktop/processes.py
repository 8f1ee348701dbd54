"""Starting the desktop checks' processes in groups of their own, and ending them for sure."""
import os
import signal
import subprocess
import time


def start(command, log_path, environment=None, cwd=None, pass_fds=()):
    """Starts a command in a session of its own, its output appended to log_path."""
    with open(log_path, "ab") as log:
        return subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT,
                                env=environment, cwd=cwd, pass_fds=pass_fds, start_new_session=True)


def end(process, seconds=5.0):
    """Asks the process's group to end, and kills it when it has not after `seconds`. Children it
    started in the same group (the program's helpers) go with it."""
    if process is None:
        return
    group = process.pid  # start() made each process the leader of its own group
    for kind in (signal.SIGTERM, signal.SIGKILL):
        try:
            os.killpg(group, kind)
        except ProcessLookupError:
            pass
        try:
            process.wait(timeout=seconds)
            break
        except subprocess.TimeoutExpired:
            continue
    # A group member that outlived its leader still gets the kill.
    try:
        os.killpg(group, signal.SIGKILL)
    except ProcessLookupError:
        pass


def wait_until(condition, seconds, interval=0.05):
    """Polls condition() until it returns something true; returns that, or None after `seconds`."""
    deadline = time.monotonic() + seconds
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() >= deadline:
            return None
        time.sleep(interval)
