"""The browser edition in headless Chromium, driven through chromedriver and seen through
screenshots: the page served by the project's own server, the canvas found on the page, the
mouse and the keys at screen pixels, and the screen compared with the replay tool's snaps.
Used by the browser tests and scripts/measure-web-cpu.py."""
import base64
import glob
import os
import shutil
import subprocess
import sys
import tempfile
import time

SKIP_STATUS = 77
try:
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service
    from selenium.webdriver.common.action_chains import ActionChains
    from selenium.webdriver.common.actions.action_builder import ActionBuilder
    from selenium.webdriver.common.actions.mouse_button import MouseButton
except ImportError:
    print("SKIP: Selenium for Python is not installed")
    sys.exit(SKIP_STATUS)
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SERVER = os.path.join(ROOT, "scripts", "serve-web.py")
BUTTONS = {"left": MouseButton.LEFT, "middle": MouseButton.MIDDLE, "right": MouseButton.RIGHT}
# Large enough for the screen at scale 2 inside the browser's own frame.
WINDOW_SIZE = "1500,1200"


class Failure(Exception):
    pass


def fail(message):
    raise Failure(message)


def require_tools(*tools):
    for tool in tools:
        if shutil.which(tool) is None:
            print(f"SKIP: {tool} is not installed")
            sys.exit(SKIP_STATUS)


def wait_until(check, what, seconds=60):
    """Calls check until it gives a true value, which is returned; fails after the time."""
    deadline = time.monotonic() + seconds
    while True:
        result = check()
        if result:
            return result
        if time.monotonic() > deadline:
            fail(f"timed out waiting for {what}")
        time.sleep(0.05)


class Server:
    """The site served on a free port (or the port given), with the isolation headers or,
    plain, without; and without the page's service worker too, so that the page cannot isolate
    itself."""

    def __init__(self, site, plain=False, service_worker=True, port=0):
        command = [sys.executable, SERVER, site, "--port", str(port)] + \
            (["--plain"] if plain else [])
        if not service_worker:
            command.append("--no-service-worker")
        self.process = subprocess.Popen(command, stdout=subprocess.PIPE, text=True)
        self.url = self.process.stdout.readline().strip()
        if not self.url.startswith("http://127.0.0.1:"):
            self.close()
            fail(f"the server did not start: {self.url!r}")

    def close(self):
        self.process.terminate()
        self.process.wait()


# The hosts a page can be served from: with the isolation headers; plain, where the page isolates
# itself through its service worker; and plain without the service worker, where it runs the
# viewer without threads. Each is a name and the Server's arguments (plain, service_worker).
ISOLATING = ("isolating server", (False, True))
PLAIN = ("plain host", (True, True))
WITHOUT_THREADS = ("plain host without the service worker", (True, False))


def report(page, where, failure):
    """Prints the failure, saying where it came, with the browser's log; the exit status."""
    print(f"FAIL ({where}): {failure}", file=sys.stderr)
    for entry in page.driver.get_log("browser"):
        print(entry, file=sys.stderr)
    return 1


def run_on_hosts(site, work, hosts, check, browser=None):
    """Opens the page served from each host in a fresh browser (a Browser, or of the class
    given) and calls check(page, server, host) with the host's name. Prints PASS, or the first
    failure with the browser's log, and gives the test's exit status."""
    for host, (plain, service_worker) in hosts:
        server = Server(site, plain, service_worker)
        page = (browser or Browser)(work)
        try:
            page.open(server.url)
            check(page, server, host)
        except Failure as failure:
            return report(page, host, failure)
        finally:
            page.close()
            server.close()
    print("PASS")
    return 0


def chromium_options(profile, extra):
    options = webdriver.ChromeOptions()
    options.binary_location = shutil.which("chromium")
    arguments = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update",
                 "--disable-sync", f"--user-data-dir={profile}", f"--window-size={WINDOW_SIZE}"]
    if os.geteuid() == 0:
        arguments.append("--no-sandbox")
    for argument in arguments + list(extra):
        options.add_argument(argument)
    return options


class Browser:
    """One headless Chromium with a fresh profile, showing one page; extra arguments go to
    the browser."""

    def __init__(self, work, extra=()):
        self.work = work
        self.profile = tempfile.mkdtemp(dir=work)
        self.driver = webdriver.Chrome(service=Service(shutil.which("chromedriver")),
                                       options=chromium_options(self.profile, extra))
        self.mask = []
        self.shot = None

    def close(self):
        self.driver.quit()

    def open(self, url):
        self.driver.get(url)

    def script(self, code, *arguments):
        return self.driver.execute_script(code, *arguments)

    def notice(self):
        return self.script("return document.getElementById('notice').innerText")

    # --- Where the screen lies.

    def find_screen_area(self):
        """The canvas's place and scale in device pixels, once the page has placed it for the
        window's present size: the largest whole scale that fits, centred."""
        def placed():
            return self.script("""
                const c = document.getElementById('screen');
                if (c.hidden || !c.style.width) return null;
                const r = c.getBoundingClientRect(), ratio = devicePixelRatio;
                const width = Math.floor(innerWidth * ratio), height = Math.floor(innerHeight * ratio);
                const scale = Math.max(1, Math.min(Math.floor(width / 640), Math.floor(height / 480)));
                const place = [r.left * ratio, r.top * ratio, r.width * ratio / 640, ratio];
                const expected = [Math.floor((width - 640 * scale) / 2),
                                  Math.floor((height - 480 * scale) / 2), scale];
                const close = (a, b) => Math.abs(a - b) < 1;
                return expected.every((e, i) => close(e, place[i])) ? place : null;""")
        left, top, scale, ratio = wait_until(placed, "the canvas to be placed")
        if scale != int(scale) or scale < 1:
            fail(f"the canvas has scale {scale}, not a whole number")
        self.left, self.top, self.scale, self.ratio = int(left), int(top), int(scale), ratio
        return self.scale

    # --- Input at screen pixels.

    def _at(self, x, y):
        """The page position (CSS pixels) of the middle of screen pixel (x, y)."""
        return (int((self.left + x * self.scale + self.scale // 2) / self.ratio),
                int((self.top + y * self.scale + self.scale // 2) / self.ratio))

    def _pointer(self):
        builder = ActionBuilder(self.driver, duration=0)
        return builder, builder.pointer_action

    def point_at(self, x, y):
        builder, pointer = self._pointer()
        pointer.move_to_location(*self._at(x, y))
        builder.perform()

    def press(self, button="left"):
        builder, pointer = self._pointer()
        pointer.pointer_down(BUTTONS[button])
        builder.perform()

    def release(self, button="left"):
        builder, pointer = self._pointer()
        pointer.pointer_up(BUTTONS[button])
        builder.perform()

    def click_at(self, x, y, button="left"):
        self.point_at(x, y)
        self.press(button)
        self.release(button)

    def drag(self, x1, y1, x2, y2):
        self.point_at(x1, y1)
        self.press()
        self.point_at(x2, y2)
        self.release()

    def keys(self, *keys):
        ActionChains(self.driver, duration=0).send_keys(*keys).perform()

    def chord(self, modifier, key):
        ActionChains(self.driver, duration=0).key_down(modifier).send_keys(key).key_up(
            modifier).perform()

    # --- Downloads.

    def download(self, folder, pattern, trigger):
        """The file the page downloads when trigger() is called, into the folder, once the
        browser has filled it (it names the file at once and fills it under another name)."""
        os.makedirs(folder, exist_ok=True)
        self.driver.execute_cdp_cmd("Browser.setDownloadBehavior",
                                    {"behavior": "allow", "downloadPath": folder})
        trigger()

        def done():
            files = glob.glob(os.path.join(folder, pattern))
            partial = glob.glob(os.path.join(folder, "*.crdownload"))
            return files[0] if files and not partial and os.path.getsize(files[0]) else None
        return wait_until(done, f"the download of {pattern}", 30)

    # --- What the screen shows.

    def mask_at(self, x=None, y=None):
        """The pointer's arrow, 10 x 16 pixels from its tip, left out of comparisons."""
        self.mask = [] if x is None else [(x, y, x + 9, y + 15)]

    def mask_rect(self, x1, y1, x2, y2):
        self.mask.append((x1, y1, x2, y2))

    def _masked(self, rgb):
        pixels = bytearray(rgb)
        for x1, y1, x2, y2 in self.mask:
            for y in range(max(0, y1), min(479, y2) + 1):
                start = (y * 640 + max(0, x1)) * 3
                end = (y * 640 + min(639, x2) + 1) * 3
                pixels[start:end] = bytes(end - start)
        return bytes(pixels)

    def capture(self):
        """The page's screenshot, and from it the screen as 640 x 480 raw RGB, one device
        pixel of each scaled pixel, with the mask applied."""
        png = self.driver.get_screenshot_as_png()
        geometry = f"{640 * self.scale}x{480 * self.scale}+{self.left}+{self.top}"
        rgb = subprocess.run(["convert", "png:-", "-crop", geometry, "+repage", "-sample",
                              "640x480", "-depth", "8", "rgb:-"], input=png,
                             capture_output=True, check=True).stdout
        if len(rgb) != 640 * 480 * 3:
            fail(f"the screenshot holds no whole screen at {geometry}")
        self.shot = png
        self.rgb = self._masked(rgb)
        return self.rgb

    def pixel(self, x, y):
        i = (y * 640 + x) * 3
        return tuple(self.rgb[i:i + 3])

    def wait_for_screen(self, check, what, seconds=60):
        def looked():
            self.capture()
            return check()
        try:
            wait_until(looked, what, seconds)
        except Failure:
            if self.shot:
                with open("web_page_shot.png", "wb") as f:
                    f.write(self.shot)
            fail(f"{what} (last screenshot: web_page_shot.png)")

    def cycling(self):
        """The palette is flowing: the white of the set around plane point 0 takes other
        colours."""
        return self.pixel(480, 230) not in ((255, 255, 255), (0, 0, 0))

    def expect_screen(self, expected, name, *pointer, left_out=()):
        """Waits until the canvas shows the expected picture, the pointer masked at X Y if
        given and the rectangles (x1, y1, x2, y2) left out."""
        self.mask_at(*pointer)
        for rect in left_out:
            self.mask_rect(*rect)
        wanted = self._masked(expected.rgb(name))
        self.wait_for_screen(lambda: self.rgb == wanted, f'the page shows the picture "{name}"')
        self.mask_at()

    def expect_dialog(self, expected, *pointer):
        """Waits until the canvas shows the properties dialog of the snap "dialog", the pointer
        masked at X Y if given; the value boxes, where the text cursor blinks, are left out."""
        self.expect_screen(expected, "dialog", *pointer, left_out=[(306, 148, 462, 324)])


class Expected:
    """Pictures made by the replay tool's snap steps, by name."""

    def __init__(self, replay, work):
        self.replay = replay
        self.directory = os.path.join(work, "expected")
        os.makedirs(self.directory, exist_ok=True)

    def make(self, steps):
        status = subprocess.run([self.replay, "-"], input=steps, text=True, cwd=self.directory,
                                stdout=subprocess.DEVNULL).returncode
        # The steps run out after the last snap, which the tool reports with status 3.
        if status not in (0, 3):
            fail(f"the replay tool failed with status {status}")

    def rgb(self, name):
        path = os.path.join(self.directory, f"{name}.png")
        return subprocess.run(["convert", path, "-depth", "8", "rgb:-"], capture_output=True,
                              check=True).stdout


# Replay steps: a click on (x, y), a drag from (x1, y1) to (x2, y2), each followed by a few
# polls with nothing new; and the first picture, rendered, with its colour cycling stopped by
# a click in the corner.
def replay_click(x, y):
    return f"move {x} {y}\npress left\nrelease\nidle 10\n"


def replay_drag(x1, y1, x2, y2):
    return f"move {x1} {y1}\npress left\nmove {x2} {y2}\nrelease\nidle 10\n"


def replay_first_picture():
    return "idle 100000\n" + replay_click(639, 479)


# --- Handheld screens: a phone emulated through the DevTools protocol, its fingers, and the
# screen read from the canvas itself, which shows it at any scale.

# The names of the page keypad's keys, as a replay script writes them.
PAD_KEYS = [str(d) for d in range(1, 10)] + ["0", "-", "Backspace", "Esc", "t", "n", "b"]


class Handheld(Browser):
    """A Browser whose screen is read from the canvas's own pixels and whose input is touches:
    taps, drags and held fingers at screen pixels, wherever and at whatever scale the page has
    placed the canvas, and the keys of the page's keypad."""

    def emulate(self, width, height, ratio, touch=True):
        """A display of width x height CSS pixels at ratio device pixels to one, with a touch
        screen or without; set before the page opens, so that it starts on that display."""
        self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": width, "height": height, "deviceScaleFactor": ratio, "mobile": touch})
        self.driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled",
                                    {"enabled": touch, "maxTouchPoints": 5})

    def canvas_rect(self):
        """The canvas's place in CSS pixels, [left, top, width, height]; None while hidden."""
        return self.script("""
            const c = document.getElementById('screen');
            if (c.hidden || !c.style.width) return null;
            const r = c.getBoundingClientRect();
            return [r.left, r.top, r.width, r.height];""")

    def find_canvas(self):
        """The canvas's place once the page has placed it and it stays there a moment."""
        def settled():
            first = self.canvas_rect()
            time.sleep(0.2)
            return first if first is not None and first == self.canvas_rect() else None
        self.rect = wait_until(settled, "the canvas to be placed", 30)
        return self.rect

    def _at(self, x, y):
        left, top, width, height = self.rect
        return (left + (x + 0.5) * width / 640, top + (y + 0.5) * height / 480)

    def capture(self):
        """The canvas's 640 x 480 pixels as raw RGB, with the mask applied."""
        packed = self.script("""
            const d = document.getElementById('screen').getContext('2d')
                .getImageData(0, 0, 640, 480).data;
            const rgb = new Uint8Array(640 * 480 * 3);
            for (let i = 0, j = 0; i < d.length; i += 4, j += 3) rgb.set(d.subarray(i, i + 3), j);
            let text = '';
            for (let i = 0; i < rgb.length; i += 0x8000) {
              text += String.fromCharCode(...rgb.subarray(i, i + 0x8000));
            }
            return btoa(text);""")
        self.shot = None
        self.rgb = self._masked(base64.b64decode(packed))
        return self.rgb

    def _touch(self, kind, points):
        self.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {
            "type": kind, "touchPoints": [{"x": x, "y": y} for x, y in points]})

    def touch_down(self, x, y):
        self._touch("touchStart", [self._at(x, y)])

    def touch_move(self, x, y):
        self._touch("touchMove", [self._at(x, y)])

    def touch_up(self):
        self._touch("touchEnd", [])

    def tap(self, x, y):
        self.touch_down(x, y)
        self.touch_up()

    def swipe(self, x1, y1, x2, y2, steps=8):
        """A finger put down at (x1, y1), moved in steps to (x2, y2) and lifted."""
        self.touch_down(x1, y1)
        for i in range(1, steps + 1):
            self.touch_move(x1 + (x2 - x1) * i // steps, y1 + (y2 - y1) * i // steps)
        self.touch_up()

    def held(self):
        return self.script("return !document.getElementById('hold-mark').hidden")

    def hold_at(self, x, y):
        """A finger put down at (x, y) and held there until the page shows that it took it
        for the right button."""
        self.touch_down(x, y)
        wait_until(self.held, "the page to show the held finger as the right button", 10)

    def pad(self, *names):
        """Taps the keypad's keys by their names, each at its middle."""
        for name in names:
            left, top, width, height = self.script(
                "const r = document.querySelector(`#keypad [data-key=\"${arguments[0]}\"]`)"
                ".getBoundingClientRect(); return [r.left, r.top, r.width, r.height];", name)
            middle = (left + width / 2, top + height / 2)
            self._touch("touchStart", [middle])
            self._touch("touchEnd", [])
