#!/usr/bin/env python3
"""`./run.sh --web --port N` refuses a port that is no number from 1 to 65535, or that is in
use, with one line and status 2, before it builds anything. run.sh runs in a copy of the tree
whose build scripts only leave a mark and fail, so that a build begun would be seen; a free
port shows that it is.

usage: run_web_port_test.py SOURCE_ROOT"""
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import unittest

SOURCE = None  # the source tree, from the command line
BUILD_SCRIPT = """#!/bin/sh
touch "$(dirname "$0")/../built"
echo "the build was started" >&2
exit 1
"""


class RunWebPort(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.TemporaryDirectory()
        self.addCleanup(self.work.cleanup)
        tree = self.work.name
        os.makedirs(os.path.join(tree, "scripts"))
        shutil.copy(os.path.join(SOURCE, "run.sh"), tree)
        for name in ("serve-web.py", "install_missing.sh"):
            shutil.copy(os.path.join(SOURCE, "scripts", name), os.path.join(tree, "scripts"))
        for name in ("setup-web.sh", "setup.sh"):
            path = os.path.join(tree, "scripts", name)
            with open(path, "w") as f:
                f.write(BUILD_SCRIPT)
            os.chmod(path, 0o755)

    def run_web(self, *arguments):
        return subprocess.run(["bash", os.path.join(self.work.name, "run.sh"), "--web",
                               *arguments], capture_output=True, text=True, timeout=30)

    def built(self):
        return os.path.exists(os.path.join(self.work.name, "built"))

    def test_a_port_that_is_no_number_is_refused_before_the_build(self):
        for port in ["abc", "0", "65536", "-1", "1e3", "8640x", "123456"]:
            with self.subTest(port):
                run = self.run_web("--port", port)
                self.assertEqual(run.returncode, 2)
                self.assertEqual(run.stderr, "run.sh: --port takes a whole number from 1 to "
                                 f"65535, not '{port}'\n")
                self.assertFalse(self.built(), "the build was started")

    def test_a_port_in_use_is_refused_before_the_build(self):
        with socket.socket() as taken:
            taken.bind(("127.0.0.1", 0))
            taken.listen()
            port = taken.getsockname()[1]
            run = self.run_web("--port", str(port))
        self.assertEqual(run.returncode, 2)
        self.assertRegex(run.stderr, rf"\Aport {port} is in use; try --port \d+\n\Z")
        self.assertFalse(self.built(), "the build was started")

    def test_a_free_port_goes_on_to_the_build(self):
        with socket.socket() as probe:
            probe.bind(("127.0.0.1", 0))
            port = probe.getsockname()[1]
        run = self.run_web("--port", str(port))
        self.assertTrue(self.built(), run.stderr)
        self.assertEqual(run.returncode, 1)
        self.assertIn("the build was started", run.stderr)


if __name__ == "__main__":
    SOURCE = sys.argv.pop(1)
    unittest.main()
