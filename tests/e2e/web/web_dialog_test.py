#!/usr/bin/env python3
"""The web dialog (vqdialog serve) in a real browser: headless Chromium driven by Selenium
through chromedriver, and the server's refusals seen by a plain HTTP client.

Usage: web_dialog_test.py VQDIALOG JOB SCREENSHOT_DIR
"""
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
from selenium.webdriver.common.by import By
from selenium.webdriver.support import expected_conditions as EC
from selenium.webdriver.support.ui import Select, WebDriverWait

VQDIALOG, JOB, SCREENSHOTS = sys.argv[1:4]
del sys.argv[1:4]
WAIT = 20  # seconds for the page to follow an action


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

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
        self.process.wait(timeout=WAIT)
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


class PageTest(unittest.TestCase):
    """The page as a user meets it."""

    @classmethod
    def setUpClass(cls):
        cls.driver = browser()
        os.makedirs(SCREENSHOTS, exist_ok=True)

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()

    def setUp(self):
        self.server = Server()
        self.driver.get(self.server.address)
        self.wait = WebDriverWait(self.driver, WAIT)
        self.wait.until(EC.presence_of_element_located((By.CSS_SELECTOR, '[data-pane="Security"]')))

    def tearDown(self):
        self.server.stop()

    def tab(self, title):
        self.driver.find_element(By.CSS_SELECTOR, '[data-pane="%s"]' % title).click()
        self.settle()
        self.wait.until(lambda d: d.find_element(
            By.CSS_SELECTOR, '[data-pane="%s"]' % title).get_attribute("aria-selected") == "true")

    def choose(self, keyword, choice):
        select = Select(self.driver.find_element(By.CSS_SELECTOR, 'select[data-keyword="%s"]'
                                                 % keyword))
        select.select_by_value(choice)
        self.settle()
        self.wait.until(lambda d: Select(d.find_element(
            By.CSS_SELECTOR, 'select[data-keyword="%s"]' % keyword)).first_selected_option
            .get_attribute("value") == choice)

    def tick(self, keyword):
        box = self.driver.find_element(By.CSS_SELECTOR, 'input[data-keyword="%s"]' % keyword)
        before = box.is_selected()
        box.click()
        self.settle()
        self.wait.until(lambda d: d.find_element(
            By.CSS_SELECTOR, 'input[data-keyword="%s"]' % keyword).is_selected() != before)

    def field(self, name):
        return self.driver.find_element(By.CSS_SELECTOR, 'input[data-field="%s"]' % name)

    def type_into(self, name, text):
        field = self.field(name)
        field.click()
        before = field.get_attribute("value")
        field.send_keys(text)
        return before

    def settle(self):
        """Waits until the server has answered every action sent so far."""
        self.driver.execute_async_script(
            "const done = arguments[arguments.length - 1]; queue.then(() => done(true));")

    def test_panes_constraints_and_screenshots(self):
        for title in ("Paper Setup", "Finishing", "Image Layout", "Security"):
            self.tab(title)
            self.driver.save_screenshot(os.path.join(SCREENSHOTS, title.replace(" ", "-") + ".png"))
        self.tab("Paper Setup")
        self.choose("MediaType", "Transparency")
        self.tab("Finishing")
        staple = self.driver.find_element(By.CSS_SELECTOR,
                                          'select[data-keyword="Staple"] option[value="2Left"]')
        self.assertEqual(staple.get_attribute("disabled"), "true")
        # A disabled choice sent anyway is refused with a message and changes nothing.
        self.driver.execute_script(
            "send({action: 'choose', keyword: 'Staple', choice: '2Left'});")
        self.settle()
        self.assertIn("not available", self.driver.find_element(By.ID, "refusal").text)
        self.assertNotEqual(Select(self.driver.find_element(
            By.CSS_SELECTOR, 'select[data-keyword="Staple"]')).first_selected_option
            .get_attribute("value"), "2Left")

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
        self.driver.find_element(By.CSS_SELECTOR, 'input[type="radio"][value="2"]').click()
        self.settle()
        self.wait.until(lambda d: self.field("userName").is_enabled())
        # Print with the user name empty: the alert, and no output.
        self.driver.find_element(By.ID, "print").click()
        self.wait.until(EC.visibility_of_element_located((By.ID, "alerts")))
        self.assertIn("User Name", self.driver.find_element(By.ID, "alerts").text)
        self.assertFalse(os.path.exists(self.server.output))
        self.driver.find_element(By.CSS_SELECTOR, "#alerts button").click()
        self.type_into("userName", 'Ha"na')
        self.settle()
        self.assertEqual(self.field("userName").get_attribute("value"), "Hana")
        self.driver.find_element(By.ID, "print").click()
        self.wait.until(EC.visibility_of_element_located((By.ID, "outcome")))
        self.assertIn("printed", self.driver.find_element(By.ID, "outcome").text)
        self.assertEqual(self.server.process.wait(timeout=WAIT), 0)
        with open(self.server.output, "rb") as stream:
            header = stream.read(4096).decode("latin-1")
        self.assertIn("@PJL SET HOLD = VQHOLD", header)
        self.assertIn("@PJL SET HOLDKEY2 = ", header)
        self.assertIn('@PJL SET VQUSERNAME = "Hana"', header)

    def test_cancel(self):
        self.driver.find_element(By.ID, "cancel").click()
        self.wait.until(EC.visibility_of_element_located((By.ID, "outcome")))
        self.assertIn("cancelled", self.driver.find_element(By.ID, "outcome").text)
        self.assertEqual(self.server.process.wait(timeout=WAIT), 1)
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
