# Runs one journey: the stand-in servers and N clients, each in a Wine prefix, wineserver and Xvfb display
# of its own, with a pilot inside each prefix; then the journey's steps, one row at a time, each followed by
# a screenshot of the acting client's screen under build/journeys/<journey>/.
import os
import re
import shutil
import threading
import time
import traceback

from . import menus, targets, wine
from .pilot import Pilot, PilotError, bmp_to_png

WAIT = 60  # seconds a step waits for what it expects (a busy machine is slow)


class StepFailed(AssertionError):
    pass


class User:
    """A client of the journey: who logs in, in which code page, and how (from the command line, through
    the login dialog, or not at all: the journey does it)."""

    def __init__(self, name, password=None, code_page=936, login="command", room=1, language=None, ini=None,
                 file_send=False, engine=None, config=None, plain_prefix=False):
        self.name = name
        # A prefix as tools/run makes it: booted with a plain "wineboot -i", Wine's stand-alone tray window
        # on (it shows the program's tray icon at the screen's top-left corner).
        self.plain_prefix = plain_prefix
        # Settings of the client INI beyond the harness's own: {section: {key: value}} (ASCII).
        self.ini = ini or {}
        # Settings of the configuration INI (Config.ini: skins, version) over the harness's own.
        self.config = config or {}
        # Settings of the media engine stand-in's Sonoveil.ini (its devices): {section: {key: value}}.
        self.engine = engine or {}
        # The language a user of that code page has chosen (the language files are in its characters).
        self.language = language or {936: "Simplified Chinese", 950: "Traditional Chinese"}[code_page]
        self.password = password if password is not None else name
        self.code_page = code_page
        self.login = login
        self.room = room
        # The "Send a file" menu item ([appinfo] usefilesend).
        self.file_send = file_send


def point_in(rect, at):
    """The screen point at (x, y) inside a window's rectangle: whole numbers are pixels from its top-left
    corner, fractions (0.5) parts of its width or height."""
    left, top, right, bottom = rect
    x, y = at
    return (left + (int((right - left) * x) if isinstance(x, float) else x),
            top + (int((bottom - top) * y) if isinstance(y, float) else y))


def wait_until(probe, seconds=WAIT, interval=0.25):
    deadline = time.time() + seconds
    while True:
        value = probe()
        if value or time.time() >= deadline:
            return value
        time.sleep(interval)


class Client:
    def __init__(self, meeting, role, user):
        self.meeting = meeting
        self.role = role
        self.user = user
        self.dir = os.path.join(meeting.out_dir, role)
        self.prefix = os.path.join(self.dir, "prefix")
        self.folder = os.path.join(self.dir, "program")
        self.display = None
        self.pilot = None
        self.pid = None
        # Window handle -> when a window list first showed it visible, since it last was hidden or away.
        self.shown_since = {}

    # Set-up ---------------------------------------------------------------------------------------------
    def prepare(self, template):
        os.makedirs(self.dir, exist_ok=True)
        wine.copy_prefix(template, self.prefix)
        if not self.user.plain_prefix:
            wine.hide_standalone_tray(self.prefix)
        wine.program_folder(self.meeting.bin_dir, self.folder)
        ini = os.path.join(self.folder, "Quenlori.ini")
        wine.set_ini(ini, "appinfo", "DsSvrPort", self.meeting.conf_port)
        # The menus the harness knows: no skin submenu, media sharing, file sending or version lock.
        wine.set_ini(ini, "appinfo", "usemp", 0)
        wine.set_ini(ini, "appinfo", "usefilesend", 1 if self.user.file_send else 0)
        for section, keys in self.user.ini.items():
            for key, value in keys.items():
                # "{program}" stands for the client's program folder as the program sees it.
                if isinstance(value, str):
                    value = value.replace("{program}", wine.windows_path(self.folder))
                wine.set_ini(ini, section, key, value)
        for section, keys in self.user.engine.items():
            for key, value in keys.items():
                wine.set_ini(os.path.join(self.folder, "Sonoveil.ini"), section, key, value)
        config = os.path.join(self.folder, "Config.ini")
        wine.set_ini(config, "MultiSkins", "bMultiSkin", 0)
        wine.set_ini(config, "OEMVersion", "GLVer", 0)
        wine.set_ini(config, "Language", "Language", self.user.language)
        for section, keys in self.user.config.items():
            for key, value in keys.items():
                wine.set_ini(config, section, key, value)

    def start_pilot(self):
        self.display = wine.Display()
        env = wine.wine_env(self.prefix, self.user.code_page, self.display.name)
        # The camera makers' stand-in libraries log each call there (the verb logs reads it).
        env["CAMERA_MAKER_LOG"] = wine.windows_path(os.path.join(self.folder, "CameraMaker.log"))
        # The media engine's stand-in logs the audio settings it takes there.
        env["SONOVEIL_LOG"] = wine.windows_path(os.path.join(self.folder, "Sonoveil.log"))
        self.pilot = Pilot(os.path.join(self.meeting.bin_dir, "JourneyPilot.exe"), env,
                           os.path.join(self.dir, "pilot.log"))
        acp = self.pilot.call("ping")["acp"]
        if acp != self.user.code_page:
            raise StepFailed("%s runs in code page %s, not %s" % (self.role, acp, self.user.code_page))

    def start_program(self, args=""):
        exe = wine.windows_path(os.path.join(self.folder, "Quenlori.exe"))
        self.pid = self.pilot.start(wine.windows_path(self.folder), exe, args)["pid"]

    def login_args(self):
        return "127.0.0.1 %s %s %d" % (self.user.name, self.user.password, self.user.room)

    def stop(self):
        if self.pilot is not None:
            try:
                if self.pid is not None:
                    self.pilot.call("kill", self.pid)
            except (OSError, PilotError):
                pass
            self.pilot.close()
        if os.path.isdir(self.prefix):
            wine.end_wineserver(self.prefix)
        if self.display is not None:
            self.display.stop()

    # What the client shows ------------------------------------------------------------------------------
    def windows(self):
        listed = self.pilot.call("windows", self.pid)["windows"] if self.pid else []
        now = time.time()
        self.shown_since = {w["h"]: self.shown_since.get(w["h"], now) for w in listed if w["visible"]}
        return listed

    def shown_at(self, h):
        """When the harness first saw the window visible (the first window list after it showed; every wait
        lists the windows several times a second), or now for a window it does not see visible."""
        return self.shown_since.get(h, time.time())

    def find(self, target):
        return targets.find(self.windows(), target)

    def wait_for(self, target, seconds=WAIT, enabled=False):
        def probe():
            w = self.find(target)
            return w if w is not None and (not enabled or w["enabled"]) else None
        w = wait_until(probe, seconds)
        if w is None:
            raise StepFailed("%s does not show %s" % (self.role, target))
        return w

    def text(self, target):
        return self.pilot.call("text", self.wait_for(target)["h"])["text"]

    def rows(self, target):
        """A list view's rows: {"image": n, "texts": [column texts]}."""
        return self.pilot.call("list", self.wait_for(target)["h"])["rows"]

    def tree(self, target):
        return self.pilot.call("tree", self.wait_for(target)["h"])["items"]

    def wine_tray_shown(self):
        return [w for w in self.pilot.call("windows", 0)["windows"]
                if w["visible"] and w["cls"] == wine.STANDALONE_TRAY_CLASS]

    def check_no_wine_tray(self):
        """Wine's stand-alone tray window (the program's tray icon on a display without a tray) stands
        over the main window's top-left corner; the prefix turns it off."""
        shown = self.wine_tray_shown()
        if shown:
            raise StepFailed("%s's screen shows Wine's tray window at %s, over the main window"
                             % (self.role, shown[0]["rect"]))

    def check_wine_tray(self):
        """A plain prefix shows the program's tray icon in Wine's stand-alone tray window, as tools/run's
        does: a journey in such a prefix runs beside that window."""
        if not wait_until(self.wine_tray_shown, 30):
            raise StepFailed("%s's screen shows no Wine tray window, as a plain prefix would" % self.role)

    def alive(self):
        return self.pilot.call("alive", self.pid)

    def screenshot(self, name):
        bmp = os.path.join(self.meeting.out_dir, name + ".bmp")
        try:
            self.pilot.call("capture", 0, wine.windows_path(bmp))
            bmp_to_png(bmp, os.path.join(self.meeting.out_dir, name + ".png"))
        except (OSError, PilotError):
            pass

    # What a user does -----------------------------------------------------------------------------------
    def click_at(self, x, y, how=""):
        self.pilot.call("click", x, y, how)

    def drag_at(self, x1, y1, x2, y2):
        self.pilot.call("drag", x1, y1, x2, y2)

    def click(self, target, how="", at=None):
        w = self.wait_for(target, enabled=True)
        left, top, right, bottom = w["rect"]
        x, y = point_in(w["rect"], at if at is not None else (0.5, 0.5))
        self.click_at(x, y, how)
        return w

    def key(self, keys):
        self.pilot.call("key", keys)

    def type(self, text):
        """Types the text; one that holds characters beyond ASCII is pasted (Ctrl+V from the clipboard), as
        a user without an input method would: Wine hands the program's ANSI fields a typed double-byte
        character one byte at a time, and they show "?" for each."""
        if all(ord(c) < 128 for c in text):
            self.pilot.call("type", text)
        else:
            self.pilot.call("paste", text)

    def pick_menu(self, path):
        """Opens the menu-bar entry with a click and chooses the item with the arrow keys and Enter."""
        self.key(self.reach_menu_item(path))

    def reach_menu_item(self, path):
        """Opens the menu-bar entry with a click and moves to the item with the arrow keys; the key that
        chooses it (Enter) is returned, not pressed."""
        options = [k for k, v in self.user.ini.get("appinfo", {}).items() if str(v) == "1"]
        if self.user.file_send:
            options.append("usefilesend")
        if str(self.user.config.get("MultiSkins", {}).get("bMultiSkin", 0)) == "1":
            options.append("multiskin")
        index, keys = menus.keys_for(path, options)
        entry = targets.TOOLBAR_MENUBAR.child("the menu-bar entry %d" % index, id=1000 + index)
        self.click(entry)
        self.wait_for(targets.POPUP_MENU, seconds=30)
        self.meeting.shot(self, "menu-open")
        for k in keys[:-1]:
            self.key(k)
            time.sleep(0.15)
        self.meeting.shot(self, "menu-item-chosen")
        return keys[-1]

    def answer(self, button):
        """Answers the prompt on screen by clicking its button (a control id, or the button's text)."""
        filters = {"id": button} if isinstance(button, int) else {"text": button}
        self.click(targets.PROMPT.child("the prompt's button %r" % (button,), **filters))


class Meeting:
    """The servers and the clients of one journey."""

    def __init__(self, name, users, servers_ini=None):
        self.name = name
        # A journey's own settings of the servers' INI ({section: {key: value}}, ASCII).
        self.servers_ini = servers_ini or {}
        build = os.environ.get("BUILD_DIR") or os.path.join(os.path.dirname(__file__), "../../../../build")
        self.build_dir = os.path.abspath(build)
        self.bin_dir = os.path.join(self.build_dir, "bin")
        self.journeys_dir = os.path.join(self.build_dir, "journeys")
        self.out_dir = os.path.join(self.journeys_dir, name)
        self.clients = {role: Client(self, role, user) for role, user in users.items()}
        self.conf_port = wine.free_port()
        self.step = 0
        self.shots = 0

    def start(self):
        shutil.rmtree(self.out_dir, ignore_errors=True)
        os.makedirs(self.out_dir)
        # The clients' folders, prefixes and pilots are made side by side.
        errors = []

        def set_up(c):
            try:
                c.prepare(wine.template_prefix(self.journeys_dir, c.user.code_page, c.user.plain_prefix))
                c.start_pilot()
            except Exception as e:  # reported below, after every set-up has ended
                errors.append("%s: %s" % (c.role, e))
        threads = [threading.Thread(target=set_up, args=(c,)) for c in self.clients.values()]
        for t in threads:
            t.start()
        for t in threads:
            t.join()
        if errors:
            raise StepFailed("; ".join(errors))
        self._start_servers(next(iter(self.clients.values())))
        for c in self.clients.values():
            if c.user.login == "command":
                c.start_program(c.login_args())
        for c in self.clients.values():
            if c.user.login == "command":
                c.wait_for(targets.MAIN, seconds=90)
                if c.user.plain_prefix:
                    c.check_wine_tray()
                else:
                    c.check_no_wine_tray()

    def _start_servers(self, host):
        """Servers.exe in a folder of its own, on free ports, beside the first client."""
        folder = os.path.join(self.out_dir, "servers")
        os.makedirs(os.path.join(folder, "log"))
        os.symlink(os.path.join(self.bin_dir, "Servers.exe"), os.path.join(folder, "Servers.exe"))
        ini = os.path.join(folder, "Servers.ini")
        shutil.copy(os.path.join(self.bin_dir, "Servers.ini"), ini)
        # The whiteboard and file servers' ports: a whiteboard host started beside a client logs in to them.
        self.wb_port, self.file_port = wine.free_port(), wine.free_port()
        wine.set_ini(ini, "Conference", "Port", self.conf_port)
        wine.set_ini(ini, "Conference", "WBServer", "127.0.0.1:%d" % self.wb_port)
        wine.set_ini(ini, "Conference", "FileServer", "127.0.0.1:%d" % self.file_port)
        wine.set_ini(ini, "FileServer", "Port", self.file_port)
        # The web server serves the program directory's sample pages; a journey names them as "{web}/page".
        self.web_port = wine.free_port()
        wine.set_ini(ini, "Web", "Port", self.web_port)
        wine.set_ini(ini, "Web", "Root", wine.windows_path(os.path.join(self.bin_dir, "WebRoot")))
        wine.set_ini(ini, "Conference", "ScreenServer", "127.0.0.1:%d" % wine.free_port_pair())
        wine.set_ini(ini, "Conference", "MediaServer", "127.0.0.1:%d" % wine.free_port())
        for section, keys in self.servers_ini.items():
            for key, value in keys.items():
                wine.set_ini(ini, section, key, value)
        self.servers_host = host
        self.servers_folder = folder
        self.start_servers()

    def start_servers(self):
        """Servers.exe (again) with its INI; its standard input takes console commands (server_command),
        its output goes to servers/servers.log. A port the servers had a moment ago may still be held by
        the connections that ended with them: the start is tried again for a while."""
        folder = self.servers_folder
        for _ in range(45):
            self.servers_pid = self.servers_host.pilot.start(
                wine.windows_path(folder), wine.windows_path(os.path.join(folder, "Servers.exe")),
                '"%s"' % wine.windows_path(os.path.join(folder, "Servers.ini")),
                wine.windows_path(os.path.join(folder, "servers.log")))["pid"]
            pid = self.servers_pid
            wait_until(lambda: wine.port_listens(self.conf_port)
                       or not self.servers_host.pilot.call("alive", pid)["alive"], 30)
            if wine.port_listens(self.conf_port):
                # The other servers start after the conference server; one that cannot listen ends them all.
                time.sleep(1)
                if self.servers_host.pilot.call("alive", pid)["alive"]:
                    return
            elif self.servers_host.pilot.call("alive", pid)["alive"]:
                break
            time.sleep(1)
        raise StepFailed("the stand-in servers did not start")

    def stop_servers(self):
        """Ends Servers.exe as a crash would: every connection to it breaks."""
        self.servers_host.pilot.call("kill", self.servers_pid)
        if not wait_until(lambda: not wine.port_listens(self.conf_port), 30):
            raise StepFailed("the stand-in servers did not stop")

    def server_command(self, line):
        """A line typed into the console of Servers.exe ("drop user2")."""
        self.servers_host.pilot.call("input", self.servers_pid, line)

    def stop(self):
        host = getattr(self, "servers_host", None)
        if host is not None and host.pilot is not None:
            try:
                host.pilot.call("kill", self.servers_pid)
            except (OSError, PilotError):
                pass
        for c in self.clients.values():
            c.stop()
        for c in self.clients.values():
            shutil.rmtree(c.prefix, ignore_errors=True)

    def shot(self, client, what):
        self.shots += 1
        client.screenshot("%02d-%02d-%s-%s" % (self.step, self.shots, client.role, re.sub(r"[^\w]+", "-", what)))

    def _with_web(self, args):
        """Texts of a row with "{web}" standing for the web server's address (http://127.0.0.1:port)."""
        url = "http://127.0.0.1:%d" % getattr(self, "web_port", 0)
        return tuple(a.replace("{web}", url) if isinstance(a, str) else a for a in args)

    def run(self, steps):
        from . import steps as verbs
        print("| step | who | does | with | result | s |")
        failed = None
        for row in steps:
            self.step += 1
            self.shots = 0
            began = time.monotonic()
            who, verb, args = row[0], row[1], self._with_web(row[2:])
            client = self.clients[who]
            shown = ", ".join(repr(a) if not isinstance(a, targets.Win) else a.name for a in args)
            try:
                getattr(verbs, verb)(client, *args)
                result = "ok"
            except (StepFailed, PilotError, KeyError) as e:
                result = "FAILED: %s" % e
                failed = failed or "step %d (%s %s %s): %s" % (self.step, who, verb, shown, e)
            except Exception:
                result = "ERROR"
                failed = failed or "step %d: %s" % (self.step, traceback.format_exc())
            self.shot(client, verb)
            print("| %d | %s | %s | %s | %s | %.1f |" % (self.step, who, verb, shown, result,
                                                     time.monotonic() - began), flush=True)
            if failed:
                for other in self.clients.values():
                    if other is not client:
                        self.shot(other, "seen-by-" + other.role)
                break
        return failed
