"""The page in headless Firefox, beside browser_session's Chromium: a Browser whose driver is
firefox_driver.js (puppeteer-core over WebDriver BiDi, under node) behind the few calls of
Selenium's WebDriver that the tests make, so that the same checks run in both browsers.
puppeteer-core is found on NODE_PATH (scripts/setup-web.sh installs it in the build tree)."""
import base64
import json
import os
import select
import shutil
import subprocess
import sys
import tempfile

from browser_session import SKIP_STATUS, WINDOW_SIZE, Browser, fail, require_tools
from selenium.webdriver.common.keys import Keys

DRIVER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "firefox_driver.js")
FIREFOX = "firefox-esr"
# Long enough for a start or a page load on two loaded cores; a driver silent for longer is
# taken for hung.
ANSWER_SECONDS = 120
# Selenium's key codes, as the tests send them, by the names puppeteer knows the keys by.
KEY_NAMES = {Keys.ESCAPE: "Escape", Keys.BACKSPACE: "Backspace", Keys.ENTER: "Enter",
             Keys.TAB: "Tab", Keys.SHIFT: "Shift", Keys.CONTROL: "Control",
             Keys.PAUSE: "Pause", Keys.F9: "F9", Keys.F10: "F10", Keys.F11: "F11",
             Keys.F12: "F12"}


def require_firefox():
    """Skips the test where Firefox, node or puppeteer-core is missing."""
    require_tools(FIREFOX, "node", "convert")
    found = subprocess.run(["node", "-e", "require('puppeteer-core')"], capture_output=True)
    if found.returncode != 0:
        print("SKIP: puppeteer-core is not on NODE_PATH or does not load in this node "
              "(scripts/setup-web.sh installs it):", found.stderr.decode().strip()[-300:])
        sys.exit(SKIP_STATUS)


class Element:
    def __init__(self, driver, selector):
        self.driver, self.selector = driver, selector

    def click(self):
        self.driver.call("click", selector=self.selector)


class FirefoxDriver:
    """One headless Firefox with the profile given, under firefox_driver.js."""

    def __init__(self, profile):
        width, height = WINDOW_SIZE.split(",")
        self.process = subprocess.Popen(
            ["node", DRIVER, profile, width, height], stdin=subprocess.PIPE,
            stdout=subprocess.PIPE, text=True, env=dict(os.environ, FIREFOX=shutil.which(FIREFOX)))
        self.version = self._answer("the start")

    def _answer(self, what):
        ready, _, _ = select.select([self.process.stdout], [], [], ANSWER_SECONDS)
        line = self.process.stdout.readline() if ready else ""
        if not line:
            fail(f"Firefox's driver gave no answer to {what} in {ANSWER_SECONDS} s")
        reply = json.loads(line)
        if "error" in reply:
            fail(f"Firefox: {what}: {reply['error']}")
        return reply["value"]

    def call(self, op, **fields):
        self.process.stdin.write(json.dumps(dict(op=op, **fields)) + "\n")
        self.process.stdin.flush()
        return self._answer(op)

    # --- The calls of Selenium's WebDriver that the tests make.

    @property
    def title(self):
        return self.call("title")

    def get(self, url):
        self.call("get", url=url)

    def refresh(self):
        self.call("reload")

    def execute_script(self, code, *arguments):
        return self.call("script", code=code, args=list(arguments))

    def execute_async_script(self, code, *arguments):
        return self.call("asyncScript", code=code, args=list(arguments))

    def get_screenshot_as_png(self):
        return base64.b64decode(self.call("screenshot"))

    def set_window_size(self, width, height):
        self.call("resize", width=width, height=height)

    def find_element(self, by, value):
        return Element(self, f"#{value}" if by == "id" else value)

    def get_log(self, kind):
        return self.call("log")

    def quit(self):
        try:
            self.call("quit")
        finally:
            self.process.stdin.close()
            self.process.wait()


class FirefoxBrowser(Browser):
    """One headless Firefox with a fresh profile, showing one page: browser_session's Browser
    with the mouse and the keys sent through puppeteer."""

    def __init__(self, work):
        self.work = work
        self.profile = tempfile.mkdtemp(dir=work)
        self.driver = FirefoxDriver(self.profile)
        self.mask = []
        self.shot = None

    def point_at(self, x, y):
        px, py = self._at(x, y)
        self.driver.call("move", x=px, y=py)

    def press(self, button="left"):
        self.driver.call("down", button=button)

    def release(self, button="left"):
        self.driver.call("up", button=button)

    def keys(self, *keys):
        for key in "".join(keys):
            self.driver.call("press", key=KEY_NAMES.get(key, key))

    def chord(self, modifier, key):
        self.driver.call("keyDown", key=KEY_NAMES[modifier])
        self.keys(key)
        self.driver.call("keyUp", key=KEY_NAMES[modifier])
