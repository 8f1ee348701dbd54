"""The checks' pictures, with corner blocks by which the checks find them on the screen.

The checks' pictures, each with pure-colour corner blocks (colours the program never draws
with) by which a check finds the picture on the screen."""
import pathlib
import subprocess

GELS = pathlib.Path(__file__).resolve().parent.parent / "data" / "gels"


def corner_blocks(width, height, size):
    return ["-fill", "rgb(255,0,255)", "-draw", "rectangle 0,0 %d,%d" % (size - 1, size - 1),
            "-fill", "rgb(0,255,255)", "-draw", "rectangle %d,0 %d,%d" % (width - size, width - 1, size - 1),
            "-fill", "rgb(255,255,0)", "-draw", "rectangle 0,%d %d,%d" % (height - size, size - 1, height - 1),
            "-fill", "rgb(255,128,0)", "-draw",
            "rectangle %d,%d %d,%d" % (width - size, height - size, width - 1, height - 1)]


class Picture:
    def __init__(self, path, width, height):
        self.path, self.width, self.height = path, width, height


def small_gel(folder):
    """400x300: grey lanes with dark bands."""
    path = folder / "gel.bmp"
    subprocess.run(["convert", "-size", "400x300", "xc:rgb(214,210,200)", "-fill", "rgb(180,176,168)",
                    "-draw", "rectangle 70,20 130,285", "-draw", "rectangle 170,20 230,285",
                    "-draw", "rectangle 270,20 330,285", "-fill", "rgb(70,66,60)",
                    "-draw", "rectangle 75,95 125,102", "-draw", "rectangle 75,175 125,181",
                    "-draw", "rectangle 175,135 225,141", "-draw", "rectangle 275,120 325,126",
                    *corner_blocks(400, 300, 30), "-type", "TrueColor", "BMP3:%s" % path], check=True)
    return Picture(path, 400, 300)


def real_gel(folder):
    """The real gel of four lanes with the 1 kb Plus ladder (1360x1024)."""
    path = folder / "realgel.png"
    subprocess.run(["convert", str(GELS / "ladder-1kb-plus-4-lanes.tif"), "-type", "TrueColor",
                    *corner_blocks(1360, 1024, 30), str(path)], check=True)
    return Picture(path, 1360, 1024)


def pcr_gel(folder):
    """The PCR gel of 18 lanes from a UV imager (640x480)."""
    path = folder / "pcrgel.png"
    subprocess.run(["convert", str(GELS / "pcr-gel-18-lanes.tif"), "-type", "TrueColor",
                    *corner_blocks(640, 480, 10), str(path)], check=True)
    return Picture(path, 640, 480)
