#!/usr/bin/python3
"""End-to-end tests of the real program on a real (virtual) display.

The program is started as a user starts it and driven through the desktop's accessibility
interface (AT-SPI): fields are filled and buttons pressed through it, and where a control
only answers the mouse (a menu of the menu bar) the mouse is moved and clicked with
xdotool. The keyboard case types with xdotool instead, into whatever has the focus, and
opens the menus with the keys (F10, Alt, the arrows).
Message boxes, dialogs and windows are watched the same way. Nothing inside the program is
replaced: its real modal loops run.

    e2e.py CASE --program PATH --work DIR

CASE is one of no-server, version-mismatch, login, commands, keyboard. run-e2e starts this under
a private D-Bus session and Xvfb; the environment names the test server (BRIXEL_DB_HOST,
BRIXEL_DB_PORT, BRIXEL_DB_USER) and the template database (BRIXEL_TEST_TEMPLATE).
"""

import argparse
import glob
import os
import socket
import subprocess
import sys
import time

# run-e2e retries when the display could not be had; once this script runs, its result
# stands (a missing library included)
if "--work" in sys.argv[:-1]:
    open(os.path.join(sys.argv[sys.argv.index("--work") + 1], "started"), "w").close()

import pyatspi  # noqa: E402  (after the mark above)

ADMIN_PASSWORD = "admin"   # the template database's administrator password
SETTLE = 0.05              # seconds between two looks at the program
# How long the program may take to show what a step waits for. Every wait ends as soon as
# its condition holds (the window, the focus, the row), so a quiet machine never waits this
# long; a loaded two-core machine running other tests beside this one may need most of it.
PATIENCE = 90

# Commands that are not run by the commands case: they end the program (the case ends
# with it), set the machine's clock, or start programs outside this one.
NOT_RUN = {
    "退出系统": "ends the program (the case ends with it)",
    "同步时间": "sets this machine's clock",
    "计算器": "starts another program",
    "记事本": "starts another program",
    "快速入门": "opens the help file with another program",
    "联系QQ": "opens a link with another program",
    "我们网站": "opens a link with another program",
}


class Failure(Exception):
    pass


def log(*args):
    print(*args, flush=True)


# ---- the accessibility tree

def role(acc):
    return acc.getRoleName()


def states(acc):
    return acc.getState().getStates()


def sensitive(acc):
    return pyatspi.STATE_SENSITIVE in states(acc)


def showing(acc):
    return pyatspi.STATE_SHOWING in states(acc)


def children(acc):
    out = []
    for i in range(acc.childCount):
        c = acc.getChildAtIndex(i)
        if c is not None:
            out.append(c)
    return out


# Lists of rows are not searched: each cell is a call to the program, and no control this
# test looks for lies inside one.
NOT_SEARCHED = {"table", "tree table", "tree"}


def find_all(acc, pred, depth=0, out=None):
    if out is None:
        out = []
    try:
        if pred(acc):
            out.append(acc)
        if depth < 40 and role(acc) not in NOT_SEARCHED:
            for c in children(acc):
                find_all(c, pred, depth + 1, out)
    except Exception:
        pass   # a window that went away while it was read
    return out


def find(acc, pred):
    found = find_all(acc, pred)
    return found[0] if found else None


def child(acc, pred):
    """A direct child (cheaper than a search of the whole window)."""
    return next((c for c in children(acc) if pred(c)), None)


def describe(acc, depth=0, limit=6):
    try:
        line = "  " * depth + "[%s] %r%s" % (role(acc), acc.name, "" if sensitive(acc) else " (disabled)")
    except Exception as e:
        return "  " * depth + "(gone: %s)" % e
    lines = [line]
    if depth < limit:
        for c in children(acc):
            lines.append(describe(c, depth + 1, limit))
    return "\n".join(lines)


def key(acc):
    """What tells one window from another across looks at the program."""
    try:
        return acc.path
    except Exception:
        return None


def texts(acc):
    """The labels inside a window (a message box's text)."""
    return [l.name for l in find_all(acc, lambda a: role(a) == "label" and a.name)]


def extents_center(acc):
    e = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    if e.width <= 0 or e.height <= 0:
        raise Failure("%r has no place on the screen" % acc.name)
    return e.x + e.width // 2, e.y + e.height // 2


# ---- the program

class Program:
    def __init__(self, path, work, env):
        self.path = path
        self.work = work
        self.home = os.path.join(work, "home")
        os.makedirs(self.home, exist_ok=True)
        self.env = dict(env)
        self.env["BRIXEL_HOME"] = self.home
        self.output = open(os.path.join(work, "program.log"), "wb")
        self.proc = None

    def start(self):
        # the registry must be up before the program looks for it, or the program is never
        # listed on the desktop
        pyatspi.Registry.getDesktop(0).childCount
        self.proc = subprocess.Popen([self.path], env=self.env, stdout=self.output, stderr=subprocess.STDOUT)

    def alive(self):
        return self.proc is not None and self.proc.poll() is None

    def app(self):
        desktop = pyatspi.Registry.getDesktop(0)
        desktop.clear_cache()
        for a in children(desktop):
            try:
                if a.get_process_id() == self.proc.pid:
                    a.clear_cache()
                    return a
            except Exception:
                continue
        return None

    def windows(self):
        """The program's top-level windows: (role, caption, accessible)."""
        a = self.app()
        if a is None:
            return []
        out = []
        for w in children(a):
            try:
                out.append((role(w), w.name, w))
            except Exception:
                pass
        return out

    def wait(self, what, pred, timeout=PATIENCE, may_end=False):
        """Waits until pred(program) gives something; fails on a crash (unless the program
        may_end meanwhile: then None) or after timeout."""
        end = time.time() + timeout
        problem = ""
        while time.time() < end:
            if not self.alive():
                if may_end:
                    return None
                raise Failure("the program ended (exit code %s) while waiting for %s" % (self.proc.returncode, what))
            try:
                got = pred()
            except Failure:
                raise
            except Exception as e:   # a window that changed while it was read: look again
                got = None
                problem = " (last look: %s)" % e
            if got is not None and got is not False:
                return got
            time.sleep(SETTLE)
        raise Failure("no %s within %s s%s\n%s" % (what, timeout, problem, self.tree()))

    def window(self, pred_role, caption=None, timeout=PATIENCE):
        def look():
            for r, name, w in self.windows():
                if r == pred_role and (caption is None or name == caption):
                    return w
            return None
        return self.wait("%s %s" % (pred_role, caption or ""), look, timeout)

    def alert(self, caption=None, timeout=PATIENCE):
        return self.window("alert", caption, timeout)

    def alerts(self):
        return [w for r, _, w in self.windows() if r == "alert"]

    def ended(self, timeout=PATIENCE):
        try:
            return self.proc.wait(timeout)
        except subprocess.TimeoutExpired:
            raise Failure("the program did not end within %s s\n%s" % (timeout, self.tree()))

    def stop(self):
        if self.alive():
            self.proc.kill()
            self.proc.wait()
        self.output.close()

    def error_logs(self):
        return sorted(glob.glob(os.path.join(self.home, "Error_*.log")))

    def tree(self):
        a = self.app()
        return describe(a) if a is not None else "(the program shows nothing)"

    def log_text(self):
        self.output.flush()
        with open(os.path.join(self.work, "program.log"), "rb") as f:
            return f.read().decode("utf-8", "replace")


def press(acc):
    """Presses a control through its accessible action, as assistive technology does.
    (Qt answers the request only after a plain button's click has run: a press that opens a
    modal dialog waits for it to close. Such controls are clicked with the mouse instead.)"""
    actions = acc.queryAction()
    for i in range(actions.nActions):
        if actions.getName(i) == "Press":
            try:
                actions.doAction(i)
            except Exception as e:
                raise Failure("pressing %s %r got no answer: %s" % (role(acc), acc.name, e))
            return
    raise Failure("%s %r cannot be pressed (actions: %s)"
                  % (role(acc), acc.name, [actions.getName(i) for i in range(actions.nActions)]))


def click(acc):
    """Clicks a control with the mouse (menus answer the mouse only)."""
    x, y = extents_center(acc)
    subprocess.run(["xdotool", "mousemove", str(x), str(y)], check=True)
    subprocess.run(["xdotool", "click", "1"], check=True)


def set_text(acc, text):
    if not acc.queryEditableText().setTextContents(text):
        raise Failure("cannot type into %s %r" % (role(acc), acc.name))


def button(window, caption):
    b = find(window, lambda a: role(a) == "push button" and a.name == caption)
    if b is None:
        raise Failure("no button %r in %r\n%s" % (caption, window.name, describe(window)))
    return b


def answer(program, alert, caption):
    """Presses a button of a message box and waits until the box is gone. A box whose answer
    ends the program (the last one of a start-up failure, the exit question) may take the
    program with it before the box is seen gone: that is left to the caller, who waits for the
    end and checks its exit code, and any later look fails on a program that ended."""
    gone = key(alert)
    press(button(alert, caption))
    program.wait("the message box to close", lambda: all(key(w) != gone for w in program.alerts()) or None, 10, may_end=True)


def expect_message(program, caption, text, reply="确定"):
    box = program.alert(caption)
    shown = texts(box)
    if text not in shown:
        raise Failure("the box %r says %r, not %r" % (caption, shown, text))
    log("  box %s: %s" % (caption, text))
    answer(program, box, reply)


# ---- the test database

def psql(sql, db="postgres"):
    env = dict(os.environ)
    env.update(PGHOST=os.environ["BRIXEL_DB_HOST"], PGPORT=os.environ.get("BRIXEL_DB_PORT", "5432"),
               PGUSER=os.environ.get("BRIXEL_DB_USER", "postgres"))
    subprocess.run(["psql", "-X", "-q", "-v", "ON_ERROR_STOP=1", "-d", db, "-c", sql], env=env, check=True,
                   stdout=subprocess.DEVNULL)


def query(sql, db):
    """The rows of a statement, each a list of its columns' texts."""
    env = dict(os.environ)
    env.update(PGHOST=os.environ["BRIXEL_DB_HOST"], PGPORT=os.environ.get("BRIXEL_DB_PORT", "5432"),
               PGUSER=os.environ.get("BRIXEL_DB_USER", "postgres"))
    out = subprocess.run(["psql", "-X", "-q", "-A", "-t", "-F", "|", "-v", "ON_ERROR_STOP=1", "-d", db, "-c", sql],
                         env=env, check=True, stdout=subprocess.PIPE).stdout.decode("utf-8")
    return [line.split("|") for line in out.splitlines() if line]


class Database:
    """A database of this case, made from the template like every database test's."""

    def __init__(self, case):
        self.name = "e2e_%s_%d" % (case.replace("-", "_"), os.getpid())
        template = os.environ.get("BRIXEL_TEST_TEMPLATE", "brixel_test_template")
        psql('CREATE DATABASE "%s" TEMPLATE "%s" STRATEGY file_copy' % (self.name, template))
        # a copy does not take its template's own settings (the time zone the program dates in
        # among them, without which it refuses the database): they are given as they stand
        for (statement,) in query("SELECT format('ALTER DATABASE %%I SET %%I = %%s', '%s', n, "
                                  "CASE WHEN lower(n) = 'search_path' THEN v ELSE quote_literal(v) END) "
                                  "FROM pg_db_role_setting s JOIN pg_database d ON d.oid = s.setdatabase, "
                                  "unnest(s.setconfig) c, LATERAL (SELECT split_part(c, '=', 1) AS n, "
                                  "substr(c, strpos(c, '=') + 1) AS v) x "
                                  "WHERE d.datname = '%s' AND s.setrole = 0" % (self.name, template), "postgres"):
            psql(statement)

    def drop(self):
        psql("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = '%s'" % self.name)
        psql('DROP DATABASE IF EXISTS "%s"' % self.name)


# ---- steps shared by the cases

def choose_admin(program):
    """The login dialog with the administrator chosen in its operator box."""
    dialog = program.window("dialog", "登录")
    combo = program.wait("the operator box", lambda: find(dialog, lambda a: role(a) == "combo box"))
    entries = [a.name for a in find_all(combo, lambda a: role(a) == "list item")]
    admin = [e for e in entries if e.split("|")[0].lower() == "admin"]
    if not admin:
        raise Failure("the login offers no administrator: %r" % entries)
    set_text(find(combo, lambda a: role(a) == "text"), admin[0])
    return dialog


def log_in(program, password):
    """Chooses the administrator in the login dialog and presses 登录."""
    dialog = choose_admin(program)
    set_text(find(dialog, lambda a: role(a) == "password text"), password)
    press(button(dialog, "登录"))


class MainWindow:
    """The main window and the controls of it that the cases use, found once."""

    def __init__(self, program, timeout=PATIENCE):
        self.program = program
        self.frame = program.window("frame", None, timeout)
        self.toolbar = program.wait("the menu bar", lambda: find(self.frame, lambda a: role(a) == "tool bar"))
        self.menubar = find(self.frame, lambda a: role(a) == "menu bar")
        self.tabs = find(self.frame, lambda a: role(a) == "page tab list")
        self.close_tab = find(self.frame, lambda a: role(a) == "push button" and a.name == "关闭当前页")
        self.top_bar_exit = find(self.frame, lambda a: role(a) == "push button" and a.name == "退出系统")
        if None in (self.menubar, self.tabs, self.close_tab, self.top_bar_exit):
            raise Failure("the main window lacks a control\n%s" % describe(self.frame))
        # the window is used once it has its place on the screen
        last = None
        def settled():
            nonlocal last
            now = self.toolbar.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            now = (now.x, now.y, now.width, now.height)
            done = now == last and now[2] > 0
            last = now
            time.sleep(0.2)
            return done or None
        program.wait("the main window to settle", settled, PATIENCE)

    def tab_count(self):
        self.tabs.clear_cache()
        return len([t for t in children(self.tabs) if role(t) == "page tab" and showing(t)])

    def menu_item(self, top_caption):
        """The item of the main menu behind a button of the menu bar."""
        return child(self.menubar, lambda a: role(a) == "menu item" and a.name == top_caption)


def exit_program(program, press_exit):
    press_exit()
    expect_message(program, "询问", "您是否确定要退出系统？", reply="是")
    code = program.ended()
    if code != 0:
        raise Failure("the program ended with exit code %s" % code)


def check_no_error_log(program, after):
    logs = program.error_logs()
    if logs:
        with open(logs[0], encoding="utf-8", errors="replace") as f:
            raise Failure("the error log was written after %s:\n%s" % (after, f.read()))


# ---- the cases

def case_no_server(program):
    # a port on this machine that nobody listens on
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
    s.close()
    program.env.update(BRIXEL_DB_HOST="127.0.0.1", BRIXEL_DB_PORT=str(port))
    program.start()
    expect_message(program, "提示", "连接系统不成功,请检查网络情况..")
    expect_message(program, "连接", "连接服务器失败!")
    code = program.ended()
    log("  the program ended with exit code %s" % code)


def case_version_mismatch(program, db):
    psql("UPDATE SysSetInfo SET SoftVision = '1.0.000000'", db.name)
    program.start()
    expect_message(program, "提示", "程序和数据库不匹配，请联系管理员更换程序！")
    code = program.ended()
    log("  the program ended with exit code %s" % code)


def case_login(program, db):
    program.start()
    log_in(program, "wrong-" + ADMIN_PASSWORD)
    expect_message(program, "错误", "用户名或密码错误，请重新输入！")
    program.window("dialog", "登录", PATIENCE)   # the dialog stays for another try
    log_in(program, ADMIN_PASSWORD)
    main = MainWindow(program)
    if not main.frame.name.startswith("Brixel砖厂行业管理系统软件2020.1"):
        raise Failure("the main window is titled %r" % main.frame.name)
    pane = find(main.frame, lambda a: role(a) == "label" and a.name.startswith("操作员："))
    if pane is None or pane.name != "操作员：admin 管理员":
        raise Failure("the operator pane says %r" % (pane.name if pane else None))
    log("  logged in: %s" % pane.name)
    check_no_error_log(program, "the login")
    # the top bar's picture button, pressed through its accessible action
    exit_program(program, lambda: press(main.top_bar_exit))


def popup(item):
    """The menu an item opens, while it shows. (An item's menu stays the same object; only
    whether it shows changes.)"""
    return next((c for c in children(item) if role(c) in ("menu", "popup menu") and showing(c)), None)


def open_menu(program, button, item):
    """Clicks a button that opens a menu and waits for the menu. A click that comes while
    the window is still settling on the screen can go astray: then it is clicked again."""
    for attempt in range(3):
        click(button)
        try:
            return program.wait("the menu %s" % item.name, lambda: popup(item), 2 + attempt)
        except Failure:
            late = popup(item)
            if late is not None:
                return late
            if attempt == 2:
                raise


def close_menus(main):
    for _ in range(6):
        if all(popup(i) is None for i in children(main.menubar)):
            return
        subprocess.run(["xdotool", "key", "Escape"], check=True)
        time.sleep(0.1)
    raise Failure("a menu does not close")


def menu_tree(program, main, only_menu=None):
    """Every command of the main menu as a path of captions, with whether it is enabled,
    read as the operator sees them: each menu of the menu bar opened in turn, and each of
    its submenus. (A menu tells which of its commands are enabled only while it shows.)"""
    out = []

    def walk(menu, path):
        for item in children(menu):
            if role(item) != "menu item" or not item.name or not showing(item):
                continue
            if not any(role(c) in ("menu", "popup menu") for c in children(item)):
                out.append((path + [item.name], sensitive(item)))
            elif sensitive(item):
                walk(open_menu(program, item, item), path + [item.name])

    for top in children(main.toolbar):
        if not top.name or not showing(top):
            continue   # the menus the operator may not use are not shown
        if only_menu and top.name != only_menu:
            continue
        walk(open_menu(program, top, main.menu_item(top.name)), [top.name])
        close_menus(main)
    return out


def open_command(program, main, path):
    """Opens the menu path with the mouse, as the operator does, and clicks the command."""
    top = child(main.toolbar, lambda a: a.name == path[0] and showing(a))
    if top is None:
        raise Failure("the menu bar shows no %r\n%s" % (path[0], describe(main.toolbar)))
    menu = open_menu(program, top, main.menu_item(path[0]))
    for depth, caption in enumerate(path[1:], start=1):
        entry = program.wait("the menu item %s" % caption,
                             lambda: child(menu, lambda a: role(a) == "menu item" and a.name == caption and showing(a)), PATIENCE)
        if depth < len(path) - 1:   # a submenu may carry its item's caption (库房设置 / 库房设置)
            menu = open_menu(program, entry, entry)
        else:
            click(entry)


CLOSE_CAPTIONS = ("关闭", "退出", "取消", "返回")


def close_window(window):
    for caption in CLOSE_CAPTIONS:
        b = find(window, lambda a: role(a) == "push button" and a.name == caption and sensitive(a) and showing(a))
        if b is not None:
            click(b)   # closing may ask a question: a modal box of its own
            return caption
    # a window closed from its pop-up menu (区域地址): Escape, as the keyboard closes it,
    # through the form's own close handling
    subprocess.run(["xdotool", "key", "Escape"], check=True)
    return "Escape"


def run_command(program, main, path):
    """Runs one command and closes what it opened: a tab, a dialog, message boxes (a
    question is answered 否). An error box, a crash or an error log entry fails the case.
    Returns what happened, for the log."""
    name = " / ".join(path)
    before = {key(w) for _, _, w in program.windows()}
    tabs = main.tab_count()
    open_command(program, main, path)
    seen = []
    # what the command opens shows within this time; the end is when nothing is left
    deadline = time.time() + 2
    while True:
        if not program.alive():
            raise Failure("the program ended (exit code %s) after %s\n%s" % (program.proc.returncode, name, program.log_text()))
        handled = False
        for r, caption, w in program.windows():
            if r == "alert":
                shown = texts(w)
                if caption == "错误" or any("错误" in t or "出错" in t for t in shown):
                    raise Failure("%s shows an error box %r: %s" % (name, caption, shown))
                reply = "否" if find(w, lambda a: role(a) == "push button" and a.name == "否") else "确定"
                seen.append("box %s %s → %s" % (caption, shown, reply))
                answer(program, w, reply)
                handled = True
            elif r == "dialog" and key(w) not in before:
                gone = key(w)
                how = close_window(w)
                seen.append("dialog %r closed by %s" % (caption, how))
                program.wait("the dialog %s to close" % caption,
                             lambda: all(key(x) != gone for _, _, x in program.windows()) or None, PATIENCE)
                handled = True
        if main.tab_count() > tabs:
            seen.append("tab opened")
            click(main.close_tab)
            program.wait("the tab to close", lambda: main.tab_count() <= tabs or None, PATIENCE)
            handled = True
        if handled:
            deadline = time.time() + 0.5   # a closing form may still show something
        elif time.time() > deadline:
            break
        time.sleep(SETTLE)
    left = [(r, caption) for r, caption, w in program.windows() if key(w) not in before]
    if left:
        raise Failure("%s left windows open: %s" % (name, left))
    check_no_error_log(program, name)
    return "; ".join(seen) or "nothing to close"


def command_kinds():
    """The kind of every menu command by its path of captions, read from the program's
    command table: a form or dialog must open something, an action of the main window need
    not."""
    import re
    table = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "shell", "nav", "CommandTable.cpp")
    rows = {}
    entry = re.compile(r'\{"(\w+)", "([^"]*)", "(\w*)", \d+, CmdKind::(\w+),')
    with open(table, encoding="utf-8") as f:
        for m in entry.finditer(f.read()):
            rows[m.group(1)] = (m.group(2), m.group(3), m.group(4))
    kinds = {}
    for ident, (caption, parent, kind) in rows.items():
        path = [caption]
        while parent:
            caption_p, parent, _ = rows[parent]
            path.insert(0, caption_p)
        kinds[tuple(path)] = kind
    return kinds


def case_commands(program, db):
    program.start()
    log_in(program, ADMIN_PASSWORD)
    main = MainWindow(program)
    started = time.time()
    # one menu of the menu bar per run (BRIXEL_E2E_MENU), so that the menus can be run apart
    commands = menu_tree(program, main, os.environ.get("BRIXEL_E2E_MENU") or None)
    enabled = [path for path, on in commands if on]
    only = os.environ.get("BRIXEL_E2E_ONLY")   # a part of a menu path: run just those (debugging)
    if only:
        enabled = [p for p in enabled if only in " / ".join(p)]
    log("  %d commands, %d enabled (read in %.1f s)" % (len(commands), len(enabled), time.time() - started))
    if not commands:
        raise Failure("the menu bar shows no command%s" % (" under " + os.environ["BRIXEL_E2E_MENU"] if os.environ.get("BRIXEL_E2E_MENU") else ""))
    kinds = command_kinds()
    ran = 0
    for path in enabled:
        name = " / ".join(path)
        if path[-1] in NOT_RUN:
            log("  not run: %s (%s)" % (name, NOT_RUN[path[-1]]))
            continue
        started = time.time()
        result = run_command(program, main, path)
        if result == "nothing to close" and kinds.get(tuple(path)) in ("Tab", "Launcher"):
            raise Failure("%s opened nothing" % name)
        ran += 1
        log("  %s: %s (%.1f s)" % (name, result, time.time() - started))
    log("  %d commands run" % ran)
    # the way out is the menu's own command
    exit_program(program, lambda: open_command(program, main, ["【基础设置】", "退出系统"]))


# ---- the keyboard case

OTHER_STOCK_IN = 0          # StoreGoodsInOut.InOutType of 其他入库单
SALE = 16                   # and of 销售单
PRINTED, APPROVED = 2, 4    # StoreGoodsInOut.InOutFlags

def keys(*names):
    """Presses keys as the keyboard does: they go to the window that has the focus."""
    subprocess.run(["xdotool", "key", "--delay", "30"] + list(names), check=True)


# The keys map_keys gave the characters the keyboard map lacks: character -> key code.
MAPPED_KEYS = {}
# The connection to the display that map_keys keeps open: the server starts afresh, with its
# own keyboard map, when its last client goes.
_display = None


def _x11():
    import ctypes
    global _display
    x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XGetKeyboardMapping.restype = ctypes.POINTER(ctypes.c_ulong)
    if _display is None:
        _display = ctypes.c_void_p(x11.XOpenDisplay(None))
        if not _display:
            _display = None
            raise Failure("no display to map the keys on")
    return x11, _display


def map_keys(text):
    """Gives each character of text that the keyboard map lacks a key of its own, before the
    program starts and reads the map; type_text presses those keys itself. (xdotool does not
    find a character on such a key: it binds the character to a spare key for the moment of
    the keystroke only, and a program slowed by load reads the map after the binding is
    gone, and the character is lost.)"""
    import ctypes
    x11, display = _x11()
    first, last, per = ctypes.c_int(), ctypes.c_int(), ctypes.c_int()
    x11.XDisplayKeycodes(display, ctypes.byref(first), ctypes.byref(last))
    count = last.value - first.value + 1
    syms = x11.XGetKeyboardMapping(display, ctypes.c_ubyte(first.value), count, ctypes.byref(per))
    n = per.value
    code_of = {}
    for k in range(count):
        for j in range(n):
            code_of.setdefault(syms[k * n + j], first.value + k)
    # keep clear of the lowest spare key, which xdotool takes for the characters it binds
    spare = [first.value + k for k in range(count) if all(syms[k * n + j] == 0 for j in range(n))][1:]
    x11.XFree(syms)
    wanted = [c for c in dict.fromkeys(text) if ord(c) > 0x7e]
    for c in wanted:
        if 0x01000000 + ord(c) in code_of:
            MAPPED_KEYS[c] = code_of[0x01000000 + ord(c)]
    wanted = [c for c in wanted if c not in MAPPED_KEYS]
    if len(wanted) > len(spare):
        raise Failure("the keyboard map has %d spare keys for %d characters" % (len(spare), len(wanted)))
    for code, c in zip(reversed(spare), wanted):
        sym = 0x01000000 + ord(c)
        x11.XChangeKeyboardMapping(display, code, 1, (ctypes.c_ulong * 1)(sym), 1)
        MAPPED_KEYS[c] = code
    x11.XSync(display, 0)


def press_mapped(c):
    """Presses and lets go the key map_keys gave the character, through the XTEST extension
    as xdotool does."""
    import ctypes
    x11, display = _x11()
    xtst = ctypes.cdll.LoadLibrary("libXtst.so.6")
    code = MAPPED_KEYS[c]
    xtst.XTestFakeKeyEvent(display, code, 1, 0)
    xtst.XTestFakeKeyEvent(display, code, 0, 0)
    x11.XFlush(display)


def text_field(acc):
    """The field that holds a control's text (an editable combo box's text field)."""
    if role(acc) == "combo box":
        field = find(acc, lambda a: role(a) == "text")
        return field if field is not None else acc
    return acc


def shown_text(acc):
    """The text a field shows (an editable combo box's, in its text field)."""
    try:
        return text_field(acc).queryText().getText(0, -1)
    except Exception:
        return None


def text_before_caret(acc):
    """What a field shows in front of its caret: what was typed into it, also where a box
    completes a name and selects the rest behind the caret."""
    try:
        t = text_field(acc).queryText()
        return t.getText(0, t.caretOffset)
    except Exception:
        return None


def type_text(program, text):
    """Types into the focused field a key at a time, as a person would, each once the field
    has taken the one before: what it shows in front of its caret ends with what was typed
    so far (a box that completes a name shows the rest of it behind the caret). A program
    slowed by load thus gets every key after the work of the one before, however long that
    takes."""
    try:
        for n in range(1, len(text) + 1):
            if text[n - 1] in MAPPED_KEYS:
                press_mapped(text[n - 1])
            else:
                subprocess.run(["xdotool", "type", text[n - 1]], check=True)
            typed = text[:n]
            program.wait("the field to take %r" % typed,
                         lambda: (text_before_caret(focused(program)) or "").endswith(typed) or None)
    except Failure as e:
        f = focused(program)
        raise Failure("%s\nthe focus is on %s showing %r" % (e, "%s %r" % (role(f), label_of(f)) if f is not None else "nothing",
                                                            shown_text(f) if f is not None else None))


def focused(program):
    """The control that has the keyboard focus in the program's active window (None while
    no window of the program is active)."""
    for _, _, w in program.windows():
        if pyatspi.STATE_ACTIVE in states(w):
            return find(w, lambda a: pyatspi.STATE_FOCUSED in states(a) and role(a) not in ("frame", "dialog", "alert"))
    return None


def focus_on(program, what, pred, timeout=PATIENCE):
    """Waits until the focused control is the one pred accepts; returns it."""
    def look():
        f = focused(program)
        return f if f is not None and pred(f) else None
    try:
        return program.wait(what, look, timeout)
    except Failure:
        f = focused(program)
        shown = "%s %r" % (role(f), label_of(f)) if f is not None else "nothing"
        windows = ["%s %r%s" % (r, name, " (active)" if pyatspi.STATE_ACTIVE in states(w) else "") for r, name, w in program.windows()]
        raise Failure("the focus is not on %s but on %s; windows: %s" % (what, shown, windows))


def label_of(acc):
    """The caption of a field: the label it is labelled by (a combo box is named after its
    text), else its own name."""
    try:
        for relation in acc.getRelationSet():
            if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY and relation.getNTargets():
                return relation.getTarget(0).name
    except Exception:
        pass
    return acc.name


def focus_named(program, caption, timeout=PATIENCE):
    return focus_on(program, "%r" % caption, lambda a: label_of(a) == caption, timeout)


def answer_by_key(program, caption, text):
    """Waits for the message box, checks its text and answers it with Enter (its default
    button)."""
    box = program.alert(caption)
    shown = texts(box)
    if text not in shown:
        raise Failure("the box %r says %r, not %r" % (caption, shown, text))
    gone = key(box)
    # the box takes the keys once it is the active window
    program.wait("the box %s to be active" % caption, lambda: pyatspi.STATE_ACTIVE in states(box) or None, PATIENCE)
    keys("Return")
    program.wait("the box %s to close" % caption, lambda: all(key(w) != gone for w in program.alerts()) or None, PATIENCE)
    log("  box %s: %s (Enter)" % (caption, text))


def active_item(menu):
    return next((i for i in children(menu) if role(i) == "menu item" and pyatspi.STATE_FOCUSED in states(i)), None)


def open_menu_by_keys(program, main, first_key, caption):
    """Opens a menu of the menu bar with the keyboard alone: first_key (F10, or Alt let go
    alone) opens the bar's first menu, Right goes along the bar to the menu named caption."""
    shown = [a.name for a in children(main.toolbar) if a.name and showing(a)]
    if caption not in shown:
        raise Failure("the menu bar shows no %r\n%s" % (caption, describe(main.toolbar)))
    keys(first_key)
    item = main.menu_item(shown[0])
    menu = program.wait("the menu %s (by F10 or Alt)" % shown[0], lambda: popup(item), PATIENCE)
    for name in shown[1:shown.index(caption) + 1]:
        keys("Right")
        item = main.menu_item(name)
        # a menu whose active command opens a submenu takes the first Right into it, as
        # any menu bar does; the next Right goes on along the bar
        def moved(menu=menu, item=item):
            if popup(item) is not None:
                return "bar"
            if any(popup(c) is not None for c in children(menu) if role(c) == "menu item"):
                return "submenu"
            return None
        if program.wait("the menu %s (by keys)" % name, moved, PATIENCE) == "submenu":
            keys("Right")
        menu = program.wait("the menu %s (by keys)" % name, lambda: popup(item), PATIENCE)
    return menu


def walk_menu_to(program, menu, caption):
    """The arrow keys walk the open menu to the item; returns it."""
    for _ in range(len(children(menu)) + 1):
        now = active_item(menu)
        if now is not None and now.name == caption:
            return now
        before = key(now) if now is not None else None
        keys("Down")
        program.wait("the next item of the menu", lambda: (active_item(menu) is not None and key(active_item(menu)) != before) or None)
    raise Failure("the arrow keys do not reach %s\n%s" % (caption, describe(menu)))


def run_menu_item_by_keys(program, menu, caption, *more):
    """The arrow keys walk the open menu to the command, Enter runs it; with more captions,
    Right opens the submenu of each caption on the way to the last one."""
    item = walk_menu_to(program, menu, caption)
    if not more:
        keys("Return")
        return
    keys("Right")
    submenu = program.wait("the submenu %s (by Right)" % caption, lambda: popup(item))
    run_menu_item_by_keys(program, submenu, *more)


def log_in_by_keys(program, password):
    """Logs the administrator in with the keyboard: Enter from the operator box to the
    password box, the password typed, and Enter pressed twice, as a hurried clerk does. The
    second Enter comes while the password is being tested: it must neither end the program
    nor start a second test, and the login goes on to the main window."""
    dialog = choose_admin(program)
    program.wait("the login dialog to be active", lambda: pyatspi.STATE_ACTIVE in states(dialog) or None, PATIENCE)
    keys("Return")
    focus_on(program, "the password box", lambda a: role(a) == "password text")
    # (a password box shows assistive technology no text to wait on: the keys reach the
    # program in the order they are typed, whatever its pace)
    subprocess.run(["xdotool", "type", "--delay", "30", password], check=True)
    keys("Return", "Return")
    log("  login: Enter pressed twice")


def expect_tab(program, main, tabs, caption):
    program.wait("the tab %s" % caption, lambda: main.tab_count() > tabs or None, PATIENCE)
    if find(main.tabs, lambda a: role(a) == "page tab" and a.name == caption and showing(a)) is None:
        raise Failure("the new tab is not %s\n%s" % (caption, describe(main.tabs, limit=1)))


def case_keyboard(program, db):
    """With the keyboard alone: the login, Enter pressed twice; then from the main window an
    other stock-in entered, saved, taken into editing from a text box and left again, printed
    and approved, then a sale of it entered and saved,
    then a production plan approved. The warehouse is typed by a name that a longer name
    contains."""
    psql("""
        INSERT INTO YansecimaKf (TypeCode, TypeName, TypeFlags, ZTFlags) VALUES ('01', '成品库', 2, 0), ('02', '半成品库', 2, 0);
        INSERT INTO ClientInfo (ClientCode, ClientName, LeixingFlag) VALUES ('G01', '煤矿', 0), ('C01', '城东工地', 1);
        INSERT INTO DepartPeson (C_code, C_name, UserClass, I_signed) VALUES ('K01', '库管老王', 8, 1), ('S01', '业务小李', 2, 1);
        INSERT INTO GoodsMulu (MuluName) VALUES ('成品');
        UPDATE GoodsMulu SET Paths = ',' || MuluID || ',';
        INSERT INTO GoodsInfoList (SelfCode, GoodsName, GoodsFlag, MuluID, BuyPrice, SalePrice)
            SELECT 'B02', '空心砖', 0, MuluID, 0.3, 0.5 FROM GoodsMulu;
        """, db.name)
    map_keys("成品库煤矿城东工地")   # every character the case types
    # printing to a PDF file (no printer on this machine) writes into the home folder
    user = os.path.join(program.work, "user")
    os.makedirs(user, exist_ok=True)
    program.env["HOME"] = user
    program.start()
    log_in_by_keys(program, ADMIN_PASSWORD)
    main = MainWindow(program)   # fails when the program ended meanwhile
    pane = find(main.frame, lambda a: role(a) == "label" and a.name.startswith("操作员："))
    if pane is None or pane.name != "操作员：admin 管理员":
        raise Failure("after the double Enter the operator pane says %r" % (pane.name if pane else None))
    log("  logged in by the keyboard: %s" % pane.name)
    tabs = main.tab_count()

    # F10 opens the menu bar's first menu, Right goes along the bar, the arrows walk the
    # menu and Enter runs the command
    menu = open_menu_by_keys(program, main, "F10", "【库房管理】")
    run_menu_item_by_keys(program, menu, "其他入库单")
    expect_tab(program, main, tabs, "其他入库单")
    log("  其他入库单 opened from the menu bar by F10 and the arrows")

    # the form opens editing, the focus in the warehouse box; Enter walks the header
    focus_named(program, "库房名称")
    type_text(program, "成品库")
    keys("Return")
    focus_named(program, "供 应 商")
    type_text(program, "煤矿")
    keys("Return")
    focus_named(program, "部    门")
    keys("Return")
    focus_named(program, "责 任 人")
    type_text(program, "K01")   # a staff code stands for its person
    for field in ("领 用 人", "客户姓名", "客户电话", "客户地址"):
        keys("Return")
        focus_named(program, field)
    # the header's last Enter leads into the lines, and Enter there starts the first line
    keys("Return")
    grid = focus_on(program, "the line grid", lambda a: role(a) in ("table", "tree table"))
    log("  header entered, in the line grid %r" % grid.name)
    keys("Return")
    dialog = program.window("dialog", "其他入库明细添加")
    focus_named(program, "商品编码")
    type_text(program, "B02")
    keys("Return")   # the code is looked up on leaving the box
    program.wait("the goods found", lambda: find(dialog, lambda a: role(a) == "text" and a.name == "商品名称"
                                                 and a.queryText().getText(0, -1) == "空心砖"), PATIENCE)
    focus_named(program, "商品状态")
    keys("Return")
    focus_named(program, "商品数量")
    type_text(program, "40")
    keys("Return", "Return", "Return")   # quantity, price, note: the line is saved
    gone = key(dialog)
    program.wait("the line dialog to close", lambda: all(key(w) != gone for _, _, w in program.windows()) or None, PATIENCE)
    focus_on(program, "the line grid again", lambda a: role(a) in ("table", "tree table"))
    log("  line entered")

    # the tool bar's commands by their keys
    keys("ctrl+s")
    answer_by_key(program, "系统提示", "数据保存成功！")
    saved = query("SELECT InOutRecnum, InOutNo FROM StoreGoodsInOut WHERE InOutType = %d" % OTHER_STOCK_IN, db.name)
    if len(saved) != 1:
        raise Failure("the database holds %d other stock-ins, not the one saved" % len(saved))
    recnum, number = saved[0]
    # 修改 by its key with the focus in a text box of the saved document (the box's own Ctrl+E,
    # the end of its line, does not take it), and 取消 by Esc with nothing changed
    keys("shift+Tab")
    box = focus_named(program, "客户地址")
    def takes_typing():
        return pyatspi.STATE_EDITABLE in states(box) and pyatspi.STATE_READ_ONLY not in states(box)
    if takes_typing():
        raise Failure("the saved document's 客户地址 takes typing before 修改: %s" % states(box))
    keys("ctrl+e")
    program.wait("修改 (Ctrl+E) from a text box to start editing", lambda: takes_typing() or None, PATIENCE)
    keys("Escape")
    program.wait("取消 (Esc) to end editing", lambda: not takes_typing() or None, PATIENCE)
    log("  修改 by Ctrl+E from the text box 客户地址, 取消 by Esc")
    # 打印 asks the print dialog; without a printer its one destination is a PDF file, which
    # it proposes in the home folder
    keys("ctrl+p")
    dialog = program.window("dialog", "打印")
    program.wait("the print dialog to be active", lambda: pyatspi.STATE_ACTIVE in states(dialog) or None, PATIENCE)
    keys("Return")
    pdf = os.path.join(user, "print.pdf")
    def written():
        if not os.path.isfile(pdf):
            return None
        with open(pdf, "rb") as f:
            return f.read().rstrip().endswith(b"%%EOF") or None
    program.wait("the printed file %s" % pdf, written, PATIENCE)
    printed = subprocess.run(["pdftotext", pdf, "-"], check=True, stdout=subprocess.PIPE).stdout.decode("utf-8")
    if number not in printed or "空心砖" not in printed:
        raise Failure("the printed document lacks its number %s or its goods:\n%s" % (number, printed))
    log("  printed to %s: %s" % (pdf, number))
    keys("F9")
    answer_by_key(program, "系统提示", "审核成功!")

    header = query("SELECT h.InOutFlags, k.TypeName, c.ClientName, h.SellMan FROM StoreGoodsInOut h"
                   " JOIN YansecimaKf k ON k.StoreID = h.StoreID LEFT JOIN ClientInfo c ON c.ClientID = h.ClientID"
                   " WHERE h.InOutRecnum = %s" % recnum, db.name)[0]
    lines = query("SELECT g.SelfCode, d.GoodsState, d.Amount::float FROM StoreGoodsInOutDetail d"
                  " JOIN GoodsInfoList g ON g.GoodsCode = d.GoodsCode WHERE d.InOutRecnum = %s" % recnum, db.name)
    log("  document %s: %s, lines %s" % (number, header, lines))
    flags = int(header[0])
    if not flags & PRINTED or not flags & APPROVED:
        raise Failure("the document is not printed and approved (InOutFlags %s)" % flags)
    if header[1:] != ["成品库", "煤矿", "K01"]:
        raise Failure("the header was not stored as typed: %s" % header)
    if lines != [["B02", "成品", "40"]]:
        raise Failure("the lines are %s" % lines)
    check_no_error_log(program, "the keyboard entry")
    keys("ctrl+q")   # 退出 closes the form
    program.wait("the tab to close", lambda: main.tab_count() <= tabs or None, PATIENCE)

    # Alt let go alone opens the menu bar too; a sale of the goods taken in
    menu = open_menu_by_keys(program, main, "alt", "【销售管理】")
    run_menu_item_by_keys(program, menu, "销售单")
    expect_tab(program, main, tabs, "销售单")
    log("  销售单 opened from the menu bar by Alt and the arrows")
    focus_named(program, "库房名称")
    type_text(program, "成品库")
    keys("Return")
    focus_named(program, "销售门店")
    type_text(program, "城东工地")
    keys("Return")
    focus_named(program, "部    门")
    keys("Return")
    focus_named(program, "销售人员")
    type_text(program, "S01")
    # Enter goes on from an empty order number (no look-up) and from the check box
    for field in ("销售员二", "订 单 号", "客户编号", "用户姓名", "联系电话", "用户地址", "需送货", "发 票 号", "实收金额"):
        keys("Return")
        focus_named(program, field)
    if program.alerts():
        raise Failure("walking the header with Enter showed %s" % [texts(w) for w in program.alerts()])
    keys("Return")
    focus_on(program, "the line grid of the sale", lambda a: role(a) in ("table", "tree table"))
    keys("Return")
    dialog = program.window("dialog", "销售商品明细添加")
    focus_named(program, "商品编码")
    type_text(program, "B02")
    keys("Return")
    program.wait("the goods found", lambda: find(dialog, lambda a: role(a) == "text" and a.name == "商品名称"
                                                 and a.queryText().getText(0, -1) == "空心砖"), PATIENCE)
    focus_named(program, "商品状态")
    keys("Return")
    focus_named(program, "商品数量")
    type_text(program, "10")
    keys("Return", "Return", "Return", "Return", "Return")   # quantity, list price, discount, price, note: saved
    gone = key(dialog)
    program.wait("the line dialog to close", lambda: all(key(w) != gone for _, _, w in program.windows()) or None, PATIENCE)
    focus_on(program, "the line grid of the sale again", lambda a: role(a) in ("table", "tree table"))
    keys("ctrl+s")
    answer_by_key(program, "系统提示", "数据保存成功！")
    sale = query("SELECT k.TypeName, c.ClientName, h.SellMan, d.Amount::float FROM StoreGoodsInOut h"
                 " JOIN YansecimaKf k ON k.StoreID = h.StoreID JOIN ClientInfo c ON c.ClientID = h.ClientID"
                 " JOIN StoreGoodsInOutDetail d ON d.InOutRecnum = h.InOutRecnum WHERE h.InOutType = %d" % SALE, db.name)
    log("  sale saved: %s" % sale)
    if sale != [["成品库", "城东工地", "S01", "10"]]:
        raise Failure("the sale was not stored as typed: %s" % sale)
    check_no_error_log(program, "the sale")
    keys("ctrl+q")
    program.wait("the tab to close", lambda: main.tab_count() <= tabs or None, PATIENCE)

    # a production plan approved: the approval opens in its number box, Enter looks the plan
    # up, Tab walks the bar's buttons (查询, 拒审, 审核) and F9 approves
    psql("""
        INSERT INTO OrderInOut (InOutType, InOutNo, InOutFlags, InOutDate, StoreID, SellMan, ZDMan, PlanGoodscode, PlanNumber, PrintDate)
            SELECT 2, 'SCJH0001', 2, localtimestamp, k.StoreID, 'K01', 'admin', g.GoodsCode, 500, localtimestamp
            FROM YansecimaKf k, GoodsInfoList g WHERE k.TypeName = '成品库' AND g.SelfCode = 'B02';
        INSERT INTO OrderInOutDetail (OrderRecnum, GoodsCode, GoodsState, Amount, SalePrice)
            SELECT o.OrderRecnum, g.GoodsCode, '成品', 20, 0.3 FROM OrderInOut o, GoodsInfoList g
            WHERE o.InOutNo = 'SCJH0001' AND g.SelfCode = 'B02';
        """, db.name)
    menu = open_menu_by_keys(program, main, "F10", "【生产管理】")
    run_menu_item_by_keys(program, menu, "生产计划", "计划审核")
    expect_tab(program, main, tabs, "生产计划审核")
    log("  生产计划审核 opened from the menu bar by F10 and the arrows")
    focus_on(program, "the plan number box", lambda a: role(a) == "text" and label_of(a).startswith("计划单号"))
    type_text(program, "SCJH0001")
    keys("Return")
    program.wait("the plan shown (审核 enabled)",
                 lambda: find(main.frame, lambda a: role(a) == "push button" and a.name == "审核" and sensitive(a) and showing(a)))
    for caption in ("查询", "拒审", "审核"):
        keys("Tab")
        focus_on(program, "the button %s" % caption, lambda a, c=caption: role(a) == "push button" and a.name == c)
    log("  Tab reached 审核")
    keys("F9")
    answer_by_key(program, "系统提示", "审核成功!")
    program.wait("the approval to close", lambda: main.tab_count() <= tabs or None)
    plan = query("SELECT InOutFlags, CheckMan FROM OrderInOut WHERE InOutNo = 'SCJH0001'", db.name)
    log("  plan approved: %s" % plan)
    if plan != [["6", "admin"]]:
        raise Failure("the plan was not approved by the keyboard: %s" % plan)
    check_no_error_log(program, "the plan approval")
    exit_program(program, lambda: press(main.top_bar_exit))


CASES = {
    "no-server": (case_no_server, False),
    "version-mismatch": (case_version_mismatch, True),
    "login": (case_login, True),
    "commands": (case_commands, True),
    "keyboard": (case_keyboard, True),
}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("case", choices=sorted(CASES))
    parser.add_argument("--program", required=True)
    parser.add_argument("--work", required=True)
    args = parser.parse_args()

    fn, needs_db = CASES[args.case]
    env = dict(os.environ)
    env.pop("QT_QPA_PLATFORM", None)
    env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
    db = Database(args.case) if needs_db else None
    if db:
        env["BRIXEL_DB_NAME"] = db.name
    program = Program(args.program, args.work, env)
    started = time.time()
    try:
        log("%s:" % args.case)
        if db:
            fn(program, db)
        else:
            fn(program)
        log("%s passed (%.1f s)" % (args.case, time.time() - started))
        return 0
    except Failure as e:
        log("FAILED: %s" % e)
        if program.proc is not None:
            log("---- the program's output\n%s" % program.log_text())
        return 1
    finally:
        program.stop()
        if db:
            db.drop()


if __name__ == "__main__":
    sys.exit(main())
