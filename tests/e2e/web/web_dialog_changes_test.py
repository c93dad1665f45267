#!/usr/bin/env python3
"""The web dialog tells the user what it does, at a desktop's 1280x900 and a phone's 390x844:
a choice it changed by itself is announced and listed in the state's `changed`, every pane is
current without a tab switch, labels never show a field's text, characters a field did not
take are noted under it, the page names the document and destination with Print in reach,
and the general paper source greys out the tray the administrator did not install. axe-core
judges each of these states; screenshots are left beside the other test's.

Usage: web_dialog_changes_test.py VQDIALOG JOB SCREENSHOT_DIR AXE_SCRIPT
"""
import os
import unittest

from selenium.webdriver.common.by import By
from selenium.webdriver.support import expected_conditions as EC
from selenium.webdriver.support.ui import Select

import web_dialog_test as base  # takes the four arguments off the command line

SIZES = base.SIZES


class WhatThePageSaysTest(base.PageBase):
    """Each fault at both sizes; every test opens a fresh server per size."""

    def setUp(self):
        self.server = None

    def tearDown(self):
        if self.server:
            self.server.stop()

    def at(self, size, *args):
        """A fresh dialog at that size."""
        if self.server:
            self.server.stop()
        self.open(*args)
        self.size(size)

    def state(self):
        return self.driver.execute_script("return state;")

    def note_of(self, selector):
        control = self.css(selector)
        return " ".join(self.css("#" + part).text
                        for part in (control.get_attribute("aria-describedby") or "").split()
                        if self.driver.find_elements(By.ID, part))

    def assert_clean(self):
        self.assertEqual(self.axe_violations(), [])

    def shot(self, name, size):
        self.screenshot("%s-%s.png" % (name, size))

    def in_window(self, selector):
        """True when the element is wholly inside the window and nothing covers its middle."""
        return self.driver.execute_script("""
            const node = document.querySelector(arguments[0]);
            const r = node.getBoundingClientRect();
            if (r.top < 0 || r.left < 0 || r.bottom > innerHeight || r.right > innerWidth)
              return false;
            const hit = document.elementFromPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
            return hit === node || node.contains(hit);""", selector)

    def test_a_changed_choice_is_announced_and_listed(self):
        for size in SIZES:
            with self.subTest(size=size):
                self.at(size)
                self.tab("Paper Setup")
                self.choose("MediaType", "Transparency")
                self.choose("duplex", "long", hook="data-setting")
                changes = self.css("#changes")
                self.assertEqual(changes.get_attribute("role"), "status")
                self.assertEqual(changes.get_attribute("aria-live"), "polite")
                self.assertIn("Paper Type changed from Transparency to Plain", changes.text)
                self.assertIn("Transparency cannot be used while 2-Sided Printing is Long Edge",
                              changes.text)
                self.assertTrue(self.in_window("#changes"))
                listed = self.state()["changed"]
                self.assertEqual([(c["keyword"], c["choice"], c["was"]["choice"]) for c in listed],
                                 [("MediaType", "Plain", "Transparency")])
                self.assertEqual(Select(self.css('select[data-keyword="MediaType"]'))
                                 .first_selected_option.get_attribute("value"), "Plain")
                self.shot("changed-paper-type", size)
                self.assert_clean()
                # The same for a choice in another pane: Staple, then a paper it cannot staple.
                self.tab("Finishing")
                self.choose("Staple", "2Left")
                self.assertEqual(self.css("#changes").text, "")  # the user's own choice
                self.choose("paper", "Postcard", hook="data-setting")
                self.assertIn("Staple changed from 2 Staples Left to Off: 2 Staples Left cannot "
                              "be used while Paper Size is Postcard", self.css("#changes").text)
                self.assertEqual([c["keyword"] for c in self.state()["changed"]], ["Staple"])
        # The job goes out with the choice the page shows.
        header = self.print_and_wait()
        self.assertIn("@PJL", header)

    def test_an_alert_names_what_else_changed_with_its_value(self):
        for size in SIZES:
            with self.subTest(size=size):
                self.at(size)
                self.tab("Security")
                self.tick("VQSecurePrintT4410")  # print mode Hold, hold location Engine
                self.assertIn("Print Mode changed from Normal to Hold", self.css("#changes").text)
                self.tab("Finishing")  # leaving with the key empty switches Secure Print off
                self.wait.until(EC.visibility_of_element_located((By.ID, "alerts")))
                text = self.css("#alerts").text
                self.assertIn("Print Mode is now Normal", text)
                self.assertNotIn("is now ;", text)
                self.assertNotIn("is now .", text)
                self.assertEqual(self.css("#changes").text, "")  # the alert says them
                self.shot("alert-changed", size)
                self.assert_clean()
                self.css("#alerts button").click()

    def test_other_panes_are_current_without_a_tab_switch(self):
        for size in SIZES:
            with self.subTest(size=size):
                self.at(size)
                self.tab("Paper Setup")
                self.choose("MediaType", "Transparency")
                # The Finishing pane, not shown, already greys what Transparency rules out.
                option = self.css('select[data-keyword="Staple"] option[value="2Left"]')
                self.assertEqual(option.get_attribute("disabled"), "true")
                self.assertIn("Paper Type is Transparency", option.get_attribute("title"))
                prepunched = self.css('input[data-keyword="Prepunched"]')
                self.assertFalse(prepunched.is_enabled())
                # Two-sided printing changes the paper type: Pre-punched is available again at
                # once, with no stale reason, and takes a click.
                self.choose("duplex", "long", hook="data-setting")
                self.assertTrue(self.css('input[data-keyword="Prepunched"]').is_enabled())
                self.assertNotIn("Transparency", self.note_of('input[data-keyword="Prepunched"]'))
                self.tick("Prepunched")
                self.assertEqual(self.css("#refusal").text, "")
                option = self.css('select[data-keyword="Staple"] option[value="2Left"]')
                self.assertIsNone(option.get_attribute("disabled"))

    def test_labels_never_show_a_fields_text(self):
        args = ("--choose", "PrintModeT4410=Hold", "--choose", "VQSecurePrintT4410=True",
                "--type", "secureKey=4410", "--choose", "VQAuthenticationT4410=True",
                "--user-type", "private", "--type", "userName=Ann", "--type", "userKey=pw12",
                "--choose", "VQSectionManagementT4410=True", "--type", "sectionName=Sales",
                "--type", "sectionKey=k9")
        expected = {"secureKey": "Job Key", "userName": "User Name", "userKey": "Password",
                    "sectionName": "Section Name", "sectionKey": "Section Key"}
        for size in SIZES:
            for reload in (False, True):
                with self.subTest(size=size, reload=reload):
                    if not reload:
                        self.at(size, *args)
                    else:
                        self.driver.refresh()
                        self.wait.until(EC.presence_of_element_located(
                            (By.CSS_SELECTOR, '[data-pane="Security"]')))
                    self.tab("Security")
                    for name, label in expected.items():
                        field = self.field(name)
                        value = field.get_attribute("value")
                        self.assertTrue(value, name)
                        named = self.driver.execute_script(
                            "return arguments[0].labels.length ? arguments[0].labels[0].textContent"
                            " : document.getElementById(arguments[0].getAttribute("
                            "'aria-labelledby')).textContent;", field)
                        self.assertIn(label, named, name)
                        self.assertNotIn(value, named, name)
                        for text in ("Ann", "Sales", "****"):
                            self.assertNotIn(text, named, name)
                    self.shot("security-typed%s" % ("-reloaded" if reload else ""), size)
                    self.assert_clean()

    def test_characters_a_field_did_not_take_are_noted_under_it(self):
        paste = ("const dt = new DataTransfer(); dt.setData('text/plain', arguments[1]);"
                 "arguments[0].dispatchEvent(new ClipboardEvent('paste', {clipboardData: dt,"
                 " bubbles: true, cancelable: true}));")
        for size in SIZES:
            with self.subTest(size=size):
                self.at(size)
                self.tab("Security")
                self.tick("VQSectionManagementT4410")
                self.tick("VQAuthenticationT4410")
                self.click(self.css('input[type="radio"][value="2"]'))
                self.settle()
                self.wait.until(lambda d: self.field("userName").is_enabled())
                # A phone's keyboard: text without key events.
                self.click(self.field("sectionName"))
                self.settle()
                self.driver.execute_cdp_cmd("Input.insertText", {"text": "Sa-les"})
                self.settle()
                self.assertEqual(self.field("sectionName").get_attribute("value"), "Sales")
                note = self.note_of('input[data-field="sectionName"]')
                self.assertIn('"-"', note)
                self.assertIn("letters and digits", note)
                # A paste into the user name: the quote is named with the rule.
                self.click(self.field("userName"))
                self.settle()
                self.driver.execute_script(paste, self.field("userName"), 'a"b')
                self.settle()
                self.assertEqual(self.field("userName").get_attribute("value"), "ab")
                note = self.note_of('input[data-field="userName"]')
                self.assertIn('"\\""', note.replace('"""', '"\\""'))
                self.assertIn("any character but", note)
                # A password's characters are never repeated: only where they stood.
                self.tick("VQSecurePrintT4410")
                self.click(self.field("secureKey"))
                self.settle()
                self.driver.execute_cdp_cmd("Input.insertText", {"text": "12\u00e934"})
                self.settle()
                self.assertEqual(self.field("secureKey").get_attribute("value"), "****")
                note = self.note_of('input[data-field="secureKey"]')
                self.assertIn("position 3", note)
                self.assertIn("printable ASCII", note)
                self.assertNotIn("\u00e9", note)
                self.assertNotIn("1234", note)
                self.shot("security-dropped", size)
                self.assert_clean()

    def test_the_page_names_the_job_and_keeps_print_in_reach(self):
        for size in SIZES:
            with self.subTest(size=size):
                self.at(size)
                heading = self.css("h1").text
                self.assertIn(os.path.basename(base.JOB), heading)
                self.assertIn(self.server.output, self.css("#destination").text)
                self.assertIn(os.path.basename(base.JOB), self.driver.title)
                for title in base.PANES:
                    self.tab(title)
                    self.driver.execute_script("window.scrollTo(0, 0);")
                    for button in ("#print", "#cancel"):
                        self.assertTrue(self.in_window(button), (title, button))
                    self.screenshot("window-%s-%s.png" % (title.replace(" ", "-"), size),
                                    window=True)
                    # Halfway down a long pane, too.
                    self.driver.execute_script(
                        "window.scrollTo(0, document.documentElement.scrollHeight / 2);")
                    for button in ("#print", "#cancel"):
                        self.assertTrue(self.in_window(button), (title, button, "scrolled"))
                    self.driver.execute_script("window.scrollTo(0, 0);")
                self.assert_clean()

    def test_the_general_paper_source_greys_the_tray_not_installed(self):
        for size in SIZES:
            with self.subTest(size=size):
                self.at(size)
                option = self.css('select[data-setting="source"] option[value="LCT"]')
                self.assertEqual(option.get_attribute("disabled"), "true")
                reason = option.get_attribute("title")
                self.assertIn("Large Capacity Tray is Not Installed", reason)
                self.assertIn(reason, self.note_of('select[data-setting="source"]'))
                # The same reason as a pane gives for a cover's source.
                pane_reasons = {item.get("reason") for pane in self.state()["panes"]
                                for control in pane["controls"]
                                for item in control.get("items", [])
                                if item.get("value") == "LCT" and not item["enabled"]}
                self.assertIn(reason, pane_reasons)
                self.assertEqual(self.state()["general"]["source"]["items"][-2]["blocked_by"],
                                 {"keyword": "OptionLCT", "choice": "False", "installed": True})
                # Sent anyway, it is refused with the reason.
                self.driver.execute_script(
                    "send({action: 'setting', setting: 'source', value: 'LCT'});")
                self.settle()
                self.assertIn("Large Capacity Tray is Not Installed", self.css("#refusal").text)
                self.assertEqual(self.state()["general"]["source"]["value"], "")
                self.shot("general-source", size)
                self.assert_clean()
        # Installed, it is offered.
        self.at("desktop", "--installed", "OptionLCT=True")
        option = self.css('select[data-setting="source"] option[value="LCT"]')
        self.assertIsNone(option.get_attribute("disabled"))

    def test_small_words(self):
        for size in SIZES:
            with self.subTest(size=size):
                self.at(size, "--installed", "OptionFinisher=None")
                self.tab("Finishing")
                note = self.note_of('select[data-keyword="Staple"]')
                self.assertIn("Unavailable choices.", note)
                self.assertNotIn("Off,", note)  # the current choice is not unavailable
                self.assertNotIn("Off:", note)
                # Print refused by a pane is said without jargon.
                self.tab("Security")
                self.tick("VQSecurePrintT4410")
                self.css("#print").click()
                self.wait.until(EC.visibility_of_element_located((By.ID, "alerts")))
                self.css("#alerts button").click()
                self.settle()
                self.assertNotIn("pane", self.css("#refusal").text)
                self.assertIn("Nothing was printed", self.css("#refusal").text)


if __name__ == "__main__":
    unittest.main(verbosity=2)
