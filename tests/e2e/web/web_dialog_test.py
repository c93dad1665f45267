#!/usr/bin/env python3
"""The web dialog (vqdialog serve) in a real browser: headless Chromium driven by Selenium
through chromedriver, and the server's refusals seen by a plain HTTP client. axe-core (from
npm, installed by the test's fixture) judges the page's accessibility.

Usage: web_dialog_test.py VQDIALOG JOB SCREENSHOT_DIR AXE_SCRIPT
"""
import base64
import http.client
import json
import os
import socket
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.parse

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support import expected_conditions as EC
from selenium.webdriver.support.ui import Select, WebDriverWait

VQDIALOG, JOB, SCREENSHOTS, AXE = sys.argv[1:5]
del sys.argv[1:5]
WAIT = 20  # seconds for the page to follow an action
ENDED = 60  # seconds for the server to end: it keeps the ended page served for a while
PANES = ("Paper Setup", "Finishing", "Image Layout", "Security")
SIZES = {"desktop": (1280, 900), "phone": (390, 844)}


class Server:
    """One `vqdialog serve` run; its first line of output is the page's address."""

    def __init__(self, *args):
        self.folder = tempfile.mkdtemp(prefix="vq-web-")
        self.output = os.path.join(self.folder, "out.prn")
        self.process = subprocess.Popen(
            [VQDIALOG, *args, "serve", JOB, "-o", self.output],
            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        self.address = self.process.stdout.readline().strip()
        parsed = urllib.parse.urlparse(self.address)
        self.port = parsed.port
        self.token = urllib.parse.parse_qs(parsed.query)["token"][0]

    def request(self, method, path, body=None, headers=None):
        connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=WAIT)
        connection.request(method, path, body=body, headers=headers or {})
        response = connection.getresponse()
        answer = response.status, response.read().decode("utf-8", "replace")
        connection.close()
        return answer

    def action(self, action):
        return self.request("POST", "/api/action?token=" + self.token, json.dumps(action))

    def header(self):
        with open(self.output, "rb") as stream:
            return stream.read(8192).decode("latin-1")

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
        self.process.wait(timeout=ENDED)
        self.process.stdout.close()
        self.process.stderr.close()


def browser():
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for flag in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
                 "--disable-quic", "--no-first-run", "--disable-background-networking",
                 "--disable-component-update", "--disable-sync", "--window-size=1000,900"):
        options.add_argument(flag)
    options.add_argument("--user-data-dir=" + tempfile.mkdtemp(prefix="vq-chromium-"))
    return webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)


class GuardTest(unittest.TestCase):
    """What the server refuses, and that it keeps serving afterwards."""

    def setUp(self):
        self.server = Server()

    def tearDown(self):
        self.server.stop()

    def test_refusals_and_the_server_keeps_serving(self):
        s = self.server
        cases = [
            ("no token", "GET", "/", None, {}, 403),
            ("wrong token", "GET", "/api/state?token=" + "0" * 64, None, {}, 403),
            ("token one digit short", "GET", "/api/state?token=" + s.token[:-1], None, {}, 403),
            ("foreign host", "GET", "/api/state?token=" + s.token, None,
             {"Host": "printer.example:%d" % s.port}, 403),
            ("other loopback name", "GET", "/api/state?token=" + s.token, None,
             {"Host": "localhost:%d" % s.port}, 403),
            ("cross-site origin", "POST", "/api/action?token=" + s.token,
             '{"action": "state"}', {"Origin": "http://attacker.example"}, 403),
            ("not JSON", "POST", "/api/action?token=" + s.token, "{bad", {}, 400),
            ("unknown action", "POST", "/api/action?token=" + s.token, '{"action": "format"}',
             {}, 400),
            ("mistyped member", "POST", "/api/action?token=" + s.token,
             '{"action": "key", "field": "secureKey", "key": "a", "shift": "yes"}', {}, 400),
            ("not an object", "POST", "/api/action?token=" + s.token, "[1, 2]", {}, 400),
        ]
        for name, method, path, body, headers, expected in cases:
            with self.subTest(name):
                status, text = s.request(method, path, body, headers)
                self.assertEqual(status, expected, text)
                if expected == 400:
                    self.assertIn("error", json.loads(text))
        status, text = s.request("GET", "/api/state?token=" + s.token)
        self.assertEqual(status, 200)
        self.assertEqual(len(json.loads(text)["panes"]), 4)

    def test_password_text_never_leaves_the_server(self):
        s = self.server
        for action in ({"action": "choose", "keyword": "PrintModeT4410", "choice": "Hold"},
                       {"action": "choose", "keyword": "VQSecurePrintT4410", "choice": "True"}):
            self.assertEqual(s.action(action)[0], 200)
        for key in "Zq7Wx":
            status, text = s.action({"action": "key", "field": "secureKey", "key": key})
            self.assertEqual(status, 200)
        self.assertNotIn("Zq7Wx", text)
        field = [c for p in json.loads(text)["panes"] for c in p["controls"]
                 if c.get("field") == "secureKey"][0]
        self.assertEqual(field["title"], "*****")


# The page's geometry, measured in the browser: pairs of visible text boxes that intersect,
# elements that stick out of their group, and the width scrolled sideways. The footer with
# Print and Cancel sticks to the window's bottom over the panes by design: it is measured in
# its place in the flow.
GEOMETRY = r"""
const footer = document.querySelector('#dialog > footer');
footer.style.position = 'static';
const texts = [];
const walker = document.createTreeWalker(document.getElementById('dialog'),
                                         NodeFilter.SHOW_TEXT);
for (let node = walker.nextNode(); node; node = walker.nextNode()) {
  if (!node.textContent.trim()) continue;
  const parent = node.parentElement;
  if (!parent || parent.closest('option, select')) continue;
  if (!parent.checkVisibility({ contentVisibilityAuto: true, visibilityProperty: true })) continue;
  const range = document.createRange();
  range.selectNodeContents(node);
  for (const r of range.getClientRects()) {
    if (r.width > 0 && r.height > 0) texts.push({ text: node.textContent.trim(), r });
  }
}
const overlaps = [];
for (let i = 0; i < texts.length; ++i) {
  for (let j = i + 1; j < texts.length; ++j) {
    const a = texts[i].r, b = texts[j].r;
    const w = Math.min(a.right, b.right) - Math.max(a.left, b.left);
    const h = Math.min(a.bottom, b.bottom) - Math.max(a.top, b.top);
    if (w > 1 && h > 1) overlaps.push([texts[i].text, texts[j].text]);
  }
}
const clipped = [];
for (const group of document.querySelectorAll(
         '#dialog fieldset, #dialog .pane:not([hidden]), #general, #dialog')) {
  const g = group.getBoundingClientRect();
  if (g.width === 0) continue;
  for (const child of group.querySelectorAll('label, select, input, button, legend, span, small')) {
    const c = child.getBoundingClientRect();
    if (c.width === 0 || c.height === 0) continue;
    if (c.left < g.left - 1 || c.right > g.right + 1 || c.top < g.top - 1 ||
        c.bottom > g.bottom + 1) {
      clipped.push((child.textContent || child.outerHTML).trim().slice(0, 60));
    }
  }
}
footer.style.position = '';
return { overlaps, clipped,
         scroll: document.documentElement.scrollWidth - document.documentElement.clientWidth };
"""


class PageBase(unittest.TestCase):
    """A browser on one `vqdialog serve` run per test, and what a user does on the page."""

    @classmethod
    def setUpClass(cls):
        cls.driver = browser()
        os.makedirs(SCREENSHOTS, exist_ok=True)
        with open(AXE, encoding="utf-8") as script:
            cls.axe = script.read()

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()

    def setUp(self, *args):
        self.open(*args)

    def open(self, *args):
        self.size("desktop")
        self.server = Server(*args)
        self.driver.get(self.server.address)
        self.wait = WebDriverWait(self.driver, WAIT)
        self.wait.until(EC.presence_of_element_located((By.CSS_SELECTOR, '[data-pane="Security"]')))

    def tearDown(self):
        self.server.stop()

    def size(self, name):
        width, height = SIZES[name]
        self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": width, "height": height, "deviceScaleFactor": 1,
            "mobile": name == "phone"})

    def css(self, selector):
        return self.driver.find_element(By.CSS_SELECTOR, selector)

    def tab(self, title):
        self.click(self.css('[data-pane="%s"]' % title))
        self.settle()
        self.wait.until(lambda d: self.css('[data-pane="%s"]' % title)
                        .get_attribute("aria-selected") == "true")

    def choose(self, keyword, choice, hook="data-keyword"):
        select = Select(self.css('select[%s="%s"]' % (hook, keyword)))
        select.select_by_value(choice)
        self.settle()
        self.wait.until(lambda d: Select(self.css('select[%s="%s"]' % (hook, keyword)))
                        .first_selected_option.get_attribute("value") == choice)

    def click(self, element):
        """Clicks the element as a user does: scrolled to the window's middle first, clear of
        the footer that sticks to the window's bottom edge."""
        self.driver.execute_script("arguments[0].scrollIntoView({block: 'center'});", element)
        element.click()

    def tick(self, keyword):
        box = self.css('input[data-keyword="%s"]' % keyword)
        before = box.is_selected()
        self.click(box)
        self.settle()
        self.wait.until(lambda d: self.css('input[data-keyword="%s"]' % keyword)
                        .is_selected() != before)

    def field(self, name):
        return self.css('input[data-field="%s"]' % name)

    def type_into(self, name, text):
        field = self.field(name)
        self.click(field)
        before = field.get_attribute("value")
        field.send_keys(text)
        return before

    def settle(self):
        """Waits until the server has answered every action sent so far."""
        self.driver.execute_async_script(
            "const done = arguments[arguments.length - 1]; queue.then(() => done(true));")

    def active(self):
        return self.driver.switch_to.active_element

    def keys(self, *keys):
        ActionChains(self.driver).send_keys(*keys).perform()
        self.settle()

    def screenshot(self, name, window=False):
        """The whole page, below the window's fold too, with the footer that sticks to the
        window's bottom in its place at the end; or (window) what the window shows."""
        if window:
            shot = self.driver.execute_cdp_cmd("Page.captureScreenshot", {})
            with open(os.path.join(SCREENSHOTS, name), "wb") as png:
                png.write(base64.b64decode(shot["data"]))
            return
        self.driver.execute_script(
            "document.querySelector('#dialog > footer').style.position = 'static';")
        height = self.driver.execute_script("return document.documentElement.scrollHeight;")
        width = self.driver.execute_script("return document.documentElement.clientWidth;")
        shot = self.driver.execute_cdp_cmd("Page.captureScreenshot", {
            "captureBeyondViewport": True,
            "clip": {"x": 0, "y": 0, "width": width, "height": height, "scale": 1}})
        self.driver.execute_script(
            "document.querySelector('#dialog > footer').style.position = '';")
        with open(os.path.join(SCREENSHOTS, name), "wb") as png:
            png.write(base64.b64decode(shot["data"]))

    def print_and_wait(self, click=True):
        if click:
            self.css("#print").click()
        self.wait.until(EC.visibility_of_element_located((By.ID, "outcome")))
        self.assertIn("printed", self.css("#outcome").text)
        self.assertEqual(self.server.process.wait(timeout=ENDED), 0)
        return self.server.header()

    def axe_violations(self):
        """What axe-core finds critical or serious on the page as it now stands."""
        self.driver.execute_script(self.axe)
        return self.driver.execute_async_script(
            "const done = arguments[arguments.length - 1];"
            "axe.run(document, {resultTypes: ['violations']})"
            ".then((r) => done(r.violations.filter((v) => ['critical', 'serious']"
            ".includes(v.impact)).map((v) => v.id + ': ' + v.nodes.map((n) =>"
            " n.target.join(' ')).slice(0, 5).join(', '))));")


class PageTest(PageBase):
    """The page as a user meets it."""

    def test_every_pane_at_both_sizes_is_laid_out_and_accessible(self):
        self.driver.execute_script(self.axe)
        for size in SIZES:
            self.size(size)
            for title in PANES:
                with self.subTest(size=size, pane=title):
                    self.tab(title)
                    self.screenshot("%s-%s.png" % (title.replace(" ", "-"), size))
                    geometry = self.driver.execute_script(GEOMETRY)
                    self.assertEqual(geometry["overlaps"], [])
                    self.assertEqual(geometry["clipped"], [])
                    if size == "phone":
                        self.assertLessEqual(geometry["scroll"], 0)
                    found = self.driver.execute_async_script(
                        "const done = arguments[arguments.length - 1];"
                        "axe.run(document, {resultTypes: ['violations']})"
                        ".then((r) => done(r.violations.filter((v) => ['critical', 'serious']"
                        ".includes(v.impact)).map((v) => v.id + ': ' + v.nodes.map((n) =>"
                        " n.target.join(' ')).slice(0, 5).join(', '))));")
                    self.assertEqual(found, [])
        # Check boxes carry no trailing colon; every form control has an accessible label.
        for box in self.driver.find_elements(By.CSS_SELECTOR, "label.check"):
            self.assertFalse(box.text.strip().endswith(":"), box.text)

    def test_a_disabled_choice_says_why(self):
        self.tab("Paper Setup")
        self.choose("MediaType", "Transparency")
        self.tab("Finishing")
        option = self.css('select[data-keyword="Staple"] option[value="2Left"]')
        self.assertEqual(option.get_attribute("disabled"), "true")
        reason = option.get_attribute("title")
        self.assertTrue(reason)
        # The reason is also text that assistive technology reads with the pop-up.
        select = self.css('select[data-keyword="Staple"]')
        described = " ".join(self.css("#" + part).text
                             for part in select.get_attribute("aria-describedby").split())
        self.assertIn(reason, described)
        # A disabled choice sent anyway is refused with a message and changes nothing.
        self.driver.execute_script(
            "send({action: 'choose', keyword: 'Staple', choice: '2Left'});")
        self.settle()
        self.assertIn("not available", self.css("#refusal").text)
        self.assertNotEqual(Select(select).first_selected_option.get_attribute("value"), "2Left")

    def test_secure_print_in_one_click_and_the_keyboard_path_to_print(self):
        self.tab("Security")
        mode = Select(self.css('select[data-keyword="PrintModeT4410"]'))
        self.assertEqual(mode.first_selected_option.get_attribute("value"), "Normal")
        self.tick("VQSecurePrintT4410")
        self.assertEqual(Select(self.css('select[data-keyword="PrintModeT4410"]'))
                         .first_selected_option.get_attribute("value"), "Hold")
        # Print with the key empty: the alert takes the focus; Escape closes it and the focus
        # goes back to Print.
        self.css("#print").click()
        self.settle()
        self.wait.until(EC.visibility_of_element_located((By.ID, "alerts")))
        self.assertEqual(self.css("#alerts .message").get_attribute("role"), "alertdialog")
        self.assertEqual(self.active(), self.css("#alerts button"))
        self.keys(Keys.ESCAPE)
        self.assertFalse(self.css("#alerts").is_displayed())
        self.assertEqual(self.active().get_attribute("id"), "print")
        # The field says what it takes, and why a key is refused.
        limit = self.css("#" + self.field("secureKey").get_attribute("id") + "-limit").text
        self.assertIn("8 characters", limit)
        self.type_into("secureKey", "12345678")
        self.settle()
        self.keys("9")
        error = self.css("#" + self.field("secureKey").get_attribute("id") + "-error")
        self.wait.until(lambda d: "did not take" in error.text)
        self.assertIn("at most 8 bytes", error.text)
        self.assertNotIn("9", error.text)  # a password's characters are never repeated
        # Tab past the last field gives the focus to the page, whose Enter presses Print.
        self.keys(Keys.TAB)
        self.assertIsNone(self.active().get_attribute("data-field"))
        self.keys(Keys.ENTER)
        header = self.print_and_wait(click=False)
        self.assertIn("@PJL SET HOLD = VQHOLD", header)
        self.assertIn("@PJL SET HOLDKEY2 = ", header)

    def test_an_alert_says_what_else_it_changed(self):
        self.tab("Security")
        self.tick("VQSecurePrintT4410")
        self.tab("Finishing")  # leaving the pane with the key empty switches secure print off
        self.wait.until(EC.visibility_of_element_located((By.ID, "alerts")))
        self.assertIn("Print Mode is now Normal", self.css("#alerts").text)

    def test_text_without_key_events_reaches_the_job(self):
        self.tab("Security")
        self.tick("VQAuthenticationT4410")
        self.click(self.css('input[type="radio"][value="2"]'))
        self.settle()
        self.wait.until(lambda d: self.field("userName").is_enabled())
        for name, text in (("userName", 'Ha"na'), ("userKey", "pw12")):
            self.click(self.field(name))
            self.settle()
            # As a phone's keyboard or an input method delivers it: no key events at all.
            self.driver.execute_cdp_cmd("Input.insertText", {"text": text})
            self.settle()
        self.wait.until(lambda d: self.field("userName").get_attribute("value") == "Hana")
        self.assertEqual(self.field("userKey").get_attribute("value"), "****")
        header = self.print_and_wait()
        self.assertIn('@PJL SET VQUSERNAME = "Hana"', header)

    def test_general_settings_reach_the_stream(self):
        for name in ("paper", "source", "duplex", "collate"):
            self.assertTrue(self.css('[data-setting="%s"]' % name).is_displayed(), name)
        self.assertEqual(self.driver.find_elements(By.CSS_SELECTOR, '[data-setting="copies"]'),
                         [])  # copies are the queue's, not a file's
        self.choose("paper", "A3", hook="data-setting")
        self.choose("duplex", "long", hook="data-setting")
        self.choose("source", "Tray2", hook="data-setting")
        self.click(self.css('[data-setting="collate"]'))
        self.settle()
        # The dialog holds them as the command line's options would set them; the stream of a
        # file has no PPD features (pstops writes those in a queue: the CUPS serve test).
        general = self.driver.execute_script("return state.general;")
        self.assertEqual([general[name]["value"] for name in ("paper", "duplex", "source",
                                                               "collate")],
                         ["A3", "long", "Tray2", False])
        self.print_and_wait()

    def test_typed_keys_alert_then_print(self):
        self.tab("Security")
        self.choose("PrintModeT4410", "Hold")
        self.tick("VQSecurePrintT4410")
        self.type_into("secureKey", "12é34-56789")
        self.settle()
        key = self.field("secureKey")
        self.assertEqual(key.get_attribute("type"), "password")
        self.assertEqual(key.get_attribute("value"), "*" * 8)  # é and the ninth byte dropped
        self.tick("VQAuthenticationT4410")
        self.click(self.css('input[type="radio"][value="2"]'))
        self.settle()
        self.wait.until(lambda d: self.field("userName").is_enabled())
        # Print with the user name empty: the alert, and no output.
        self.css("#print").click()
        self.wait.until(EC.visibility_of_element_located((By.ID, "alerts")))
        self.assertIn("User Name", self.css("#alerts").text)
        self.assertFalse(os.path.exists(self.server.output))
        self.css("#alerts button").click()
        self.type_into("userName", 'Ha"na')
        self.settle()
        self.assertEqual(self.field("userName").get_attribute("value"), "Hana")
        header = self.print_and_wait()
        self.assertIn("@PJL SET HOLD = VQHOLD", header)
        self.assertIn("@PJL SET HOLDKEY2 = ", header)
        self.assertIn('@PJL SET VQUSERNAME = "Hana"', header)

    def test_escape_cancels_then_reload(self):
        self.css('[data-pane="Paper Setup"]').click()
        self.keys(Keys.ESCAPE)  # no alert open: Escape presses Cancel
        self.wait.until(EC.visibility_of_element_located((By.ID, "outcome")))
        self.assertIn("cancelled", self.css("#outcome").text)
        # A reload while the ended dialog is still served explains the end.
        self.driver.refresh()
        self.wait.until(EC.visibility_of_element_located((By.ID, "outcome")))
        self.assertIn("ended", self.css("#outcome").text)
        self.assertEqual(self.server.process.wait(timeout=ENDED), 1)
        self.assertFalse(os.path.exists(self.server.output))


class LimitsTest(unittest.TestCase):
    """Hostile local clients (no token) against the server's bounds: each is cut off, and a real
    request is answered at once while they are connected. A real request takes milliseconds; the
    bound below is generous, yet well under the server's request deadline (5 s), which is what a
    real request would otherwise wait for."""

    REAL_REQUEST_BOUND = 2.0  # seconds

    def setUp(self):
        self.server = Server()
        self.hostile = []

    def tearDown(self):
        for connection in self.hostile:
            connection.close()
        self.server.stop()

    def connect(self):
        connection = socket.create_connection(("127.0.0.1", self.server.port), timeout=WAIT)
        self.hostile.append(connection)
        return connection

    def assert_real_request_answered(self):
        started = time.monotonic()
        status, text = self.server.request("GET", "/api/state?token=" + self.server.token)
        self.assertEqual(status, 200)
        self.assertEqual(len(json.loads(text)["panes"]), 4)
        self.assertLess(time.monotonic() - started, self.REAL_REQUEST_BOUND)

    @staticmethod
    def answer(connection):
        """What the server sent before it closed the connection."""
        received = b""
        try:
            while chunk := connection.recv(65536):
                received += chunk
        except ConnectionResetError:
            pass
        return received.decode("latin-1")

    def test_head_past_64_kib_is_refused_unread(self):
        connection = self.connect()
        head = b"GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n"
        line = b"X-Filler: " + b"y" * 90 + b"\r\n"
        try:
            # Three megabytes of header lines: the server stops reading at 64 KiB.
            connection.sendall(head + line * 30000)
        except (BrokenPipeError, ConnectionResetError):
            pass
        self.assertTrue(self.answer(connection).startswith("HTTP/1.1 431 "))
        self.assert_real_request_answered()

    def test_dripping_clients_are_cut_at_the_deadline(self):
        drippers = [self.connect() for _ in range(10)]
        for connection in drippers:
            connection.sendall(b"GET / HTTP/1.1\r\n")
        self.assert_real_request_answered()
        # Each keeps sending a byte a second; the server ends the request at its deadline.
        started = time.monotonic()
        open_ones = list(drippers)
        while open_ones and time.monotonic() - started < WAIT:
            time.sleep(1)
            for connection in list(open_ones):
                try:
                    connection.sendall(b"X")
                except (BrokenPipeError, ConnectionResetError):
                    open_ones.remove(connection)
        self.assertEqual(open_ones, [])
        self.assertTrue(self.answer(drippers[0]).startswith("HTTP/1.1 408 "))

    def test_connections_past_the_cap_make_room_for_the_page(self):
        for _ in range(40):
            self.connect().sendall(b"GET /api/state?token=")
        self.assert_real_request_answered()

    def test_body_past_the_limit_is_refused(self):
        path = "/api/action?token=" + self.server.token
        for name, length, sent in (("a terabyte declared", 10**12, b"{"),
                                   ("64 KiB and one byte", 65537, b" " * 65537)):
            with self.subTest(name):
                connection = self.connect()
                connection.sendall(("POST %s HTTP/1.1\r\nHost: 127.0.0.1:%d\r\n"
                                    "Content-Type: application/json\r\nContent-Length: %d\r\n\r\n"
                                    % (path, self.server.port, length)).encode() + sent)
                self.assertTrue(self.answer(connection).startswith("HTTP/1.1 413 "))
                self.assert_real_request_answered()
        # The largest real action, a paste, fits.
        status, _ = self.server.action({"action": "paste", "field": "secureKey",
                                        "text": "1" * 4096})
        self.assertEqual(status, 200)


if __name__ == "__main__":
    unittest.main(verbosity=2)
