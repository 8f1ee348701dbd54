"""The main window's menus chosen by real clicks on their titles and items, read off the screen.

The main window's menus chosen by real clicks: a menu's title is found on the menu bar (the top
band of the window's client area, titles parted by wider gaps than their characters), its
click opens the menu's popup (an override-redirect window of the program's, found in the X
window tree), and the item is the popup's k-th band of text rows, separators left out."""
from typing import NamedTuple

import Xlib.error
from Xlib import X

import inkbands
import processes
import screen
from screen import Rect


# The menus from left to right and their items from the top, as the program lists them
# (separators left out). ファイル's data files used last come before its last item, 終了.
MENUS = (
    ("ファイル", ("Open", "Data open", "Save", "Print", "Output", "CSV", "図を書き出す", "この設定を保存", "Quit")),
    ("編集", ("Undo", "Redo", "Reset", "左に90°回転", "右に90°回転", "角度を指定して回転…",
            "ウェルに沿って回転", "左右反転", "上下反転", "ドラッグで切り抜く", "ゲルに合わせる",
            "画像を元の向きに戻す")),
    ("表示", ("拡大", "縮小", "全体を表示", "100 %", "View", "レーンの輪郭を表示", "ラベルを重ねない",
            "縦横比を保つ", "Curve",
            "Profile", "Quantity", "比較", "案内メッセージをすべて表示する")),
    ("解析", ("Setting", "Analyze", "Snap", "Detect", "Lanes", "レーン名とグループ", "ラダーの編集")),
    ("ヘルプ", ("Help", "キーの一覧", "バージョン情報")),
)
RECENT_MENU, RECENT_AT, RECENT_MOST = "ファイル", 8, 8

# The menu bar lies within this many rows of the client area's top, above the toolbar's icons.
MENU_BAR_ROWS = 40
# Columns without ink between two titles: more than between the characters of one title.
TITLE_GAP = 8
# Separators are lines of one or two rows; an item's text is taller.
SEPARATOR_ROWS = 2
# The popup's frame, left out of its items.
FRAME = 2


class OpenMenu(NamedTuple):
    """A menu opened by a click on its title: the title on the menu bar, the popup's X window and
    rectangle, and its items' bands of rows from the top."""
    title: Rect
    window: int
    popup: Rect
    items: list


class Menus:
    def __init__(self, mobirun):
        self.mobirun, self.desktop = mobirun, mobirun.desktop
        self.connection = self.desktop.session.connection

    # --- Reading the screen ----------------------------------------------------------------
    def titles(self):
        """The titles' rectangles on the menu bar, from the left."""
        client = self.mobirun.geometry()
        self.desktop.pointer_away()
        shot = self.desktop.shot()
        bar = inkbands.bands(shot, Rect(client.x0, client.y0, client.x1, client.y0 + MENU_BAR_ROWS - 1))
        assert bar, "no menu bar: nothing at the top of the main window %s" % client.describe()
        titles = bar[0].clusters(TITLE_GAP)
        assert len(titles) == len(MENUS), "%d titles on the menu bar, %d expected: %s" % (
            len(titles), len(MENUS), ", ".join(title.describe() for title in titles))
        return titles

    def popups(self):
        """The program's override-redirect windows on the screen (an open menu's popup), by id:
        their rectangles. Qt gives a popup a new X window each time it opens, and sets its window
        type only on some of them, so the type does not tell a popup."""
        found = {}
        for window in self.connection.screen().root.query_tree().children:
            try:
                attributes = window.get_attributes()
                if attributes.override_redirect and attributes.map_state == X.IsViewable and \
                        (window.get_wm_class() or ("",))[0] == "mobirun":
                    place = window.get_geometry()
                    found[window.id] = Rect(place.x, place.y, place.x + place.width - 1, place.y + place.height - 1)
            except Xlib.error.XError:  # the window went away while it was looked at
                continue
        return found

    def popup_under(self, title):
        """The popup that opened under the title, as (id, rectangle), or None."""
        for window, rect in self.popups().items():
            if rect.x0 <= (title.x0 + title.x1) // 2 <= rect.x1 and rect.y0 >= title.y1:
                return window, rect
        return None

    def wait_closed(self, window, what):
        if not processes.wait_until(lambda: window not in self.popups(), 10):
            raise AssertionError("%s stayed open" % what)

    @staticmethod
    def items(shot, popup):
        """The bands of the popup's items, from the top."""
        inside = Rect(popup.x0 + FRAME, popup.y0 + FRAME, popup.x1 - FRAME, popup.y1 - FRAME)
        return [band.rect for band in inkbands.bands(shot, inside) if band.rect.height > SEPARATOR_ROWS]

    def open(self, title, expected):
        """Opens the menu by a click on its title; it has opened once its popup shows
        `expected(count)` items and has stopped changing."""
        names = [name for name, _ in MENUS]
        rect = self.titles()[names.index(title)]
        self.desktop.click((rect.x0 + rect.x1) // 2, (rect.y0 + rect.y1) // 2)
        opened = processes.wait_until(lambda: self.popup_under(rect), 10)
        assert opened is not None, "no popup of %s came within 10 s of the click on its title" % title
        window, popup = opened
        # The pointer stays on the title, so that no item is highlighted. A popup not painted
        # yet shows no items, or not these.
        counts = []

        def painted(shot):
            counts.append(len(self.items(shot, popup)))
            return expected(counts[-1])
        try:
            screen.wait_for_shot(self.connection, painted, "the items of %s" % title, seconds=10)
        except AssertionError:
            raise AssertionError("%s shows %d items" % (title, counts[-1])) from None
        shot = screen.settled(self.connection, popup, what="the popup of %s" % title)
        self.desktop.shots["menu-" + title] = shot
        items = self.items(shot, popup)
        assert expected(len(items)), "%s shows %d items once settled" % (title, len(items))
        return OpenMenu(rect, window, popup, items)

    # --- Choosing -----------------------------------------------------------------------------
    def choose_at(self, title, index, expected):
        """Clicks the menu's index-th item, once the menu shows `expected(count)` items; waits
        for the popup to close, as it does when the item runs its command."""
        menu = self.open(title, expected)
        item = menu.items[index]
        self.desktop.click((menu.popup.x0 + menu.popup.x1) // 2, (item.y0 + item.y1) // 2)
        # Off the toolbar that the item may lie over, so that no tip of a button comes.
        self.desktop.pointer_away()
        self.wait_closed(menu.window, "%s after the click on its item %d (a disabled item?)" % (title, index))

    def choose(self, title, item):
        """Clicks the item of the menu titled `title` (both as MENUS names them)."""
        items = dict(MENUS)[title]
        index = items.index(item)
        if title == RECENT_MENU:
            recent = lambda count: len(items) <= count <= len(items) + RECENT_MOST
            # The items after the data files are counted from the menu's end.
            self.choose_at(title, index if index < RECENT_AT else index - len(items), recent)
        else:
            self.choose_at(title, index, lambda count: count == len(items))

    def recent_files(self):
        """How many data files ファイル lists as used last; the menu is opened and closed again by
        clicks on its title."""
        items = dict(MENUS)[RECENT_MENU]
        menu = self.open(RECENT_MENU, lambda count: len(items) <= count <= len(items) + RECENT_MOST)
        self.desktop.click((menu.title.x0 + menu.title.x1) // 2, (menu.title.y0 + menu.title.y1) // 2)
        self.desktop.pointer_away()
        self.wait_closed(menu.window, "%s after a second click on its title" % RECENT_MENU)
        return len(menu.items) - len(items)

    def choose_recent(self, number):
        """Clicks the number-th data file used last (1 the last) in ファイル."""
        items = dict(MENUS)[RECENT_MENU]
        self.choose_at(RECENT_MENU, RECENT_AT + number - 1,
                       lambda count: len(items) + number <= count <= len(items) + RECENT_MOST)

    def command(self, item):
        """Runs the command of the item, from whichever menu holds it."""
        for title, items in MENUS:
            if item in items:
                return self.choose(title, item)
        raise KeyError(item)
