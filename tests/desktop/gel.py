"""Where a picture's pixels are on the screen, and where the program draws on it.

Where a picture's pixels are on the screen, from the place its corner blocks were found at,
and the zones where the program draws its lines and marks."""
from screen import Rect


class Placement:
    def __init__(self, rect, width, height):
        self.rect = rect  # the picture on the screen
        self.width, self.height = width, height  # the picture's own size

    def x(self, picture_x):
        return self.rect.x0 + (picture_x * self.rect.width + self.width // 2) // self.width

    def y(self, picture_y):
        return self.rect.y0 + (picture_y * self.rect.height + self.height // 2) // self.height

    def point(self, picture_x, picture_y):
        return self.x(picture_x), self.y(picture_y)

    def canvas(self):
        """The picture with a margin, as the checks compare it."""
        return self.rect.grown(2)

    def line_zone(self, x0, y0, x1, y1):
        """A line between its two ends."""
        return Rect(self.x(x0) - 2, self.y(y0) - 3, self.x(x1) + 2, self.y(y1) + 3)

    def mark_zone(self, x, y):
        """A cross with its label to the right."""
        return Rect(self.x(x) - 7, self.y(y) - 13, self.x(x) + 80, self.y(y) + 7)

    def cross_zone(self, x, y):
        """The two bars of 11 pixels of a marker's cross at the clicked point."""
        return Rect(self.x(x) - 7, self.y(y) - 7, self.x(x) + 7, self.y(y) + 7)
