"""What the drivers of the program under a virtual X display (xvfb-run -a) share: the environment
the program runs in (no leak check at its forced end, Qt's own X platform), xdotool calls and the
wait for a window by its name."""
import os
import subprocess
import time


class Driver:
    def __init__(self, **extra_environment):
        self.env = dict(os.environ, ASAN_OPTIONS="detect_leaks=0", **extra_environment)
        self.env.pop("QT_QPA_PLATFORM", None)

    def xdotool(self, *args):
        return subprocess.run(["xdotool", *args], capture_output=True, text=True, env=self.env).stdout.split()

    def wait_for(self, name, seconds=30, exact=True):
        """The first window whose name is `name` (exact) or matches it (a regular expression)."""
        end = time.time() + seconds
        while time.time() < end:
            found = self.xdotool("search", "--name", f"^{name}$" if exact else name)
            if found:
                return found[0]
            time.sleep(0.5)
        return None
