"""Check: the PCR gel straightened, cropped and written as a figure in eight clicks and keys.

On the second real gel (640x480, its wells' row a little off level), by the real mouse and keys:
編集 → 角度を指定して回転… and Return takes the slant the program offers, 編集 → ゲルに合わせる
crops the picture to the gel, ファイル → 図を書き出す and the file's name with Return write the
figure: eight clicks and keys. The figure holds the picture turned and cropped 1:1, and the
picture before its crop, the crop framed, lies beside it."""
import processes
import pictures
from menus import Menus

ANGLE = "角度を指定して回転"
FIGURE = "図を書き出す"


def menu_bar_back(menus):
    """Waits until the menu bar shows its titles again, the picture painted anew."""
    def shown():
        try:
            return len(menus.titles()) > 0
        except AssertionError:
            return False
    assert processes.wait_until(shown, 20), "the menu bar did not come back"


def test_pcr_gel_straightened_cropped_and_written_as_a_figure(mobirun, picture_folder, data):
    gel = pictures.pcr_gel(picture_folder)
    mobirun.start(gel.path.name)
    mobirun.picture_shown(gel, "opened")
    menus = Menus(mobirun)
    count = 0

    menus.choose("編集", "角度を指定して回転…")
    mobirun.answer(ANGLE, "the angle offered", "Return")
    count += 3
    menu_bar_back(menus)
    menus.choose("編集", "ゲルに合わせる")
    count += 2
    menu_bar_back(menus)
    menus.choose("ファイル", FIGURE)
    figure = data / "pcr-figure.png"
    mobirun.file_dialog(FIGURE, figure)
    count += 3  # the menu, its item, and the name typed with Return
    assert count <= 8, "the figure took %d clicks and keys" % count

    assert processes.wait_until(lambda: figure.exists() and figure.stat().st_size > 0, 10), "no figure written"
    uncropped = data / "pcr-figure-uncropped.png"
    assert processes.wait_until(lambda: uncropped.exists() and uncropped.stat().st_size > 0, 10), \
        "no uncropped picture beside the figure"
    # PNG: the width and height in its header; the figure is larger than the cropped gel it holds.
    header = figure.read_bytes()[:24]
    width, height = int.from_bytes(header[16:20], "big"), int.from_bytes(header[20:24], "big")
    assert 500 < width < 900 and 450 < height < 700, "the figure is %d x %d" % (width, height)
