#!/usr/bin/env python3
"""The mail servers of the mail tests start from a build folder whose path is
long (a clone in a user's home or a CI runner's work folder), and leave nothing
behind under /tmp when they stop."""

import os
import pathlib
import subprocess
import tempfile
import unittest

SCRIPT = pathlib.Path(__file__).resolve().parents[1] / "support" / "mail_servers.sh"


def run(action, work):
    return subprocess.run([str(SCRIPT), action, str(work)], capture_output=True, text=True, timeout=60)


class MailServers(unittest.TestCase):
    def test_they_start_from_a_long_folder_and_stop_clean(self):
        with tempfile.TemporaryDirectory() as root:
            # dovecot's sockets would stand 50 characters below this folder:
            # past the 107 bytes a socket's path may hold
            work = pathlib.Path(root) / ("a-build-folder-deep-inside-a-long-path-" * 3) / "mail-servers"
            self.assertGreater(len(str(work)), 120)
            started = run("start", work)
            try:
                self.assertEqual(started.returncode, 0, started.stderr + started.stdout)
                self.assertTrue((work / "imap.ports").exists())
                run_folder = pathlib.Path((work / "imap.run").read_text().strip())
                self.assertTrue(str(run_folder).startswith("/tmp/"), run_folder)
                self.assertTrue(run_folder.is_dir())
            finally:
                stopped = run("stop", work)
            self.assertEqual(stopped.returncode, 0, stopped.stderr)
            self.assertFalse(run_folder.exists(), "the run folder stays after the stop")
            self.assertFalse((work / "imap.run").exists())
            self.assertTrue((work / "imap" / "dovecot.log").exists(), "the log stays with the build")


if __name__ == "__main__":
    unittest.main()
