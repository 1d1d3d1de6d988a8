#!/usr/bin/env python3
"""Draws the program's pictures and writes them as XPM files into resources/."""
import math
import os

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources")


class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[None] * w for _ in range(h)]

    def set(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def rect(self, x0, y0, x1, y1, fill=None, line=None):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                edge = x in (x0, x1) or y in (y0, y1)
                c = line if (edge and line) else fill
                if c:
                    self.set(x, y, c)

    def line(self, x0, y0, x1, y1, c, width=1):
        n = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(n + 1):
            x = round(x0 + (x1 - x0) * i / n)
            y = round(y0 + (y1 - y0) * i / n)
            for dx in range(width):
                for dy in range(width):
                    self.set(x + dx - width // 2, y + dy - width // 2, c)

    def disc(self, cx, cy, r, fill, line=None):
        for y in range(self.h):
            for x in range(self.w):
                d = math.hypot(x - cx, y - cy)
                if d <= r:
                    self.set(x, y, line if line and d > r - 1.2 else fill)

    def poly(self, pts, c):
        ys = [p[1] for p in pts]
        for y in range(min(ys), max(ys) + 1):
            xs = []
            for i in range(len(pts)):
                (xa, ya), (xb, yb) = pts[i], pts[(i + 1) % len(pts)]
                if ya != yb and min(ya, yb) <= y < max(ya, yb):
                    xs.append(xa + (y - ya) * (xb - xa) / (yb - ya))
            xs.sort()
            for i in range(0, len(xs) - 1, 2):
                for x in range(math.ceil(xs[i]), math.floor(xs[i + 1]) + 1):
                    self.set(x, y, c)

    def arrow(self, x0, y0, x1, y1, c, width=3, head=6):
        self.line(x0, y0, x1, y1, c, width)
        ang = math.atan2(y1 - y0, x1 - x0)
        left = (x1 - head * math.cos(ang - 0.6), y1 - head * math.sin(ang - 0.6))
        right = (x1 - head * math.cos(ang + 0.6), y1 - head * math.sin(ang + 0.6))
        self.poly([(x1 + round(2 * math.cos(ang)), y1 + round(2 * math.sin(ang))),
                   (round(left[0]), round(left[1])), (round(right[0]), round(right[1]))], c)

    def write(self, name):
        colours = sorted({c for row in self.px for c in row if c})
        keys = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
        table = {c: keys[i] for i, c in enumerate(colours)}
        lines = ['"%d %d %d 1",' % (self.w, self.h, len(colours) + 1), '"  c None",']
        lines += ['"%s c %s",' % (table[c], c) for c in colours]
        rows = ['"%s"' % "".join(table[c] if c else " " for c in row) for row in self.px]
        body = "\n".join(lines + [",\n".join(rows)])
        text = "/* XPM */\nstatic const char* const %s_xpm[] = {\n%s};\n" % (name, body)
        with open(os.path.join(OUT, name + ".xpm"), "w") as f:
            f.write(text)


BLACK, WHITE, GREY, DARK = "#000000", "#FFFFFF", "#C0C0C0", "#404040"
BLUE, LBLUE, RED, GREEN, YELLOW = "#1F4FBF", "#9FC3FF", "#CF1F1F", "#1F9F3F", "#F7D33F"


def plug(c, x, y, facing):
    """A plug body 9 wide at (x, y) with two pins towards facing (+1 right, -1 left)."""
    c.rect(x, y, x + 8, y + 11, fill=GREY, line=DARK)
    px = x + 9 if facing > 0 else x - 4
    for py in (y + 3, y + 8):
        c.rect(px, py, px + 3, py, fill=YELLOW)
    cx = x - 6 if facing > 0 else x + 9
    c.rect(cx, y + 5, cx + 5, y + 6, fill=BLACK)


def connect():
    c = Canvas(32, 32)
    plug(c, 5, 10, +1)
    c.rect(18, 10, 26, 21, fill=GREY, line=DARK)
    c.rect(27, 15, 31, 16, fill=BLACK)
    c.disc(16, 27, 3, GREEN)
    c.write("conectar")


def disconnect():
    c = Canvas(32, 32)
    plug(c, 2, 10, +1)
    c.rect(21, 10, 29, 21, fill=GREY, line=DARK)
    c.rect(30, 15, 31, 16, fill=BLACK)
    c.line(14, 4, 19, 27, RED, 2)
    c.write("desconectar")


def configure_channels():
    c = Canvas(32, 32)
    c.line(16, 7, 6, 24, DARK, 2)
    c.line(16, 7, 26, 24, DARK, 2)
    c.line(16, 7, 16, 24, DARK, 2)
    c.disc(16, 6, 5, BLUE, BLACK)
    for x in (6, 16, 26):
        c.rect(x - 4, 22, x + 4, 29, fill=GREEN, line=BLACK)
    c.write("configurar_canales")


def view_inputs():
    c = Canvas(32, 32)
    c.disc(16, 18, 13, WHITE, BLACK)
    for a in range(0, 181, 30):
        r = math.radians(180 + a)
        c.line(16 + round(10 * math.cos(r)), 18 + round(10 * math.sin(r)),
               16 + round(12 * math.cos(r)), 18 + round(12 * math.sin(r)), DARK)
    c.arrow(16, 18, 24, 10, RED, 2, 4)
    c.disc(16, 18, 2, BLACK)
    c.rect(6, 25, 26, 28, fill=GREY, line=DARK)
    c.write("ver_entradas")


def records(c, y0, n):
    for i in range(n):
        y = y0 + 4 * i
        c.rect(8, y, 27, y + 2, fill=WHITE, line=DARK)


def retrieve_new():
    c = Canvas(32, 32)
    c.arrow(8, 2, 8, 13, BLUE, 3, 6)
    records(c, 19, 3)
    c.disc(24, 7, 5, YELLOW, "#B08000")
    c.write("recuperar_nuevo")


def retrieve_all():
    c = Canvas(32, 32)
    c.arrow(16, 1, 16, 9, BLUE, 3, 6)
    records(c, 13, 5)
    c.write("recuperar_todo")


def date_time():
    c = Canvas(32, 32)
    c.rect(2, 6, 20, 27, fill=WHITE, line=BLACK)
    c.rect(2, 6, 20, 10, fill=RED, line=BLACK)
    for y in (14, 19, 24):
        for x in (5, 10, 15):
            c.rect(x, y, x + 2, y + 1, fill=DARK)
    c.disc(23, 20, 8, WHITE, BLACK)
    c.line(23, 20, 23, 14, BLACK)
    c.line(23, 20, 27, 22, BLACK)
    c.write("fecha_hora")


def erase_data():
    c = Canvas(32, 32)
    records(c, 6, 5)
    c.line(5, 4, 28, 27, RED, 3)
    c.line(28, 4, 5, 27, RED, 3)
    c.write("borrar_datos")


def binary_page(c, x0, y0, x1, y1):
    c.poly([(x0, y0), (x1 - 5, y0), (x1, y0 + 5), (x1, y1), (x0, y1)], WHITE)
    c.line(x0, y0, x1 - 5, y0, BLACK)
    c.line(x1 - 5, y0, x1, y0 + 5, BLACK)
    c.line(x1, y0 + 5, x1, y1, BLACK)
    c.line(x0, y1, x1, y1, BLACK)
    c.line(x0, y0, x0, y1, BLACK)
    digits = ["1011", "0110", "1101", "0010", "1001", "0111"]
    for row, bits in enumerate(digits):
        y = y0 + 4 + row * 4
        if y + 2 >= y1:
            break
        for col, bit in enumerate(bits):
            x = x0 + 3 + col * 4
            if x + 2 >= x1:
                break
            if bit == "1":
                c.line(x + 1, y, x + 1, y + 2, DARK)
            else:
                c.rect(x, y, x + 2, y + 2, line=DARK)


def send_program():
    c = Canvas(28, 28)
    binary_page(c, 1, 1, 18, 26)
    c.arrow(14, 20, 25, 9, GREEN, 3, 6)
    c.write("enviar_programa")


def retrieve_program():
    c = Canvas(28, 28)
    binary_page(c, 9, 1, 26, 26)
    c.arrow(13, 8, 3, 19, BLUE, 3, 6)
    c.write("recuperar_programa")


def binary_page_frame(name, colour):
    """Animation frame of the program transfers: a page of binary digits with a coloured edge."""
    c = Canvas(32, 32)
    binary_page(c, 5, 2, 26, 29)
    c.line(5, 30, 26, 30, colour, 2)
    c.write(name)


def computer():
    c = Canvas(32, 32)
    c.rect(3, 3, 28, 21, fill=GREY, line=DARK)
    c.rect(6, 6, 25, 18, fill=BLUE)
    c.rect(8, 8, 15, 9, fill=LBLUE)
    c.rect(13, 22, 18, 24, fill=GREY, line=DARK)
    c.rect(6, 25, 25, 28, fill=GREY, line=DARK)
    c.write("ordenador")


def datalogger():
    c = Canvas(32, 32)
    c.rect(4, 6, 27, 28, fill="#E0E0D0", line=DARK)
    c.rect(7, 9, 24, 14, fill="#2F4F2F")
    c.rect(8, 10, 12, 12, fill=GREEN)
    for x in (8, 13, 18, 23):
        c.rect(x, 24, x + 1, 28, fill=BLACK)
    c.disc(10, 19, 2, RED)
    c.line(22, 6, 22, 1, BLACK)
    c.disc(22, 1, 1, BLACK)
    c.write("datalogger")


def app_icon():
    c = Canvas(32, 32)
    c.line(16, 6, 16, 30, DARK, 2)
    c.line(10, 30, 22, 30, DARK, 2)
    c.line(9, 8, 23, 8, DARK)
    for x in (9, 23):
        c.disc(x, 10, 3, WHITE, BLACK)
    c.poly([(16, 2), (28, 4), (16, 6)], RED)
    c.rect(12, 16, 20, 23, fill=GREY, line=BLACK)
    c.write("tarvela")


def drop_down_arrow():
    c = Canvas(13, 16)
    for i, (a, b) in enumerate([(2, 10), (3, 9), (4, 8), (5, 7), (6, 6)]):
        for x in range(a, b + 1):
            c.set(x, 6 + i, BLACK)
    c.write("dropdown")


def continuation_mark():
    c = Canvas(16, 16)
    c.line(3, 1, 3, 10, BLACK, 2)
    c.line(3, 10, 12, 10, BLACK, 2)
    c.poly([(14, 10), (9, 5), (9, 15)], BLACK)
    c.write("continuacion")


def bus_tree_root():
    c = Canvas(32, 32)
    c.line(2, 8, 29, 8, DARK, 3)
    for x in (6, 16, 26):
        c.line(x, 8, x, 18, DARK, 2)
        c.rect(x - 4, 18, x + 4, 26, fill=GREEN, line=BLACK)
    c.write("arbol_bus")


def sensor_node():
    c = Canvas(32, 32)
    c.rect(5, 7, 26, 25, fill="#E0E0D0", line=DARK)
    c.rect(8, 10, 23, 15, fill=BLUE)
    for x in (9, 15, 21):
        c.disc(x, 20, 2, GREEN, BLACK)
    c.line(16, 1, 16, 7, DARK, 2)
    c.write("arbol_nodo")


def channel_picture(name, connected):
    """A physical channel: a terminal with a wire plugged in, or an empty one."""
    c = Canvas(32, 32)
    c.rect(3, 10, 13, 21, fill=GREY, line=DARK)
    c.disc(8, 15, 3, WHITE if not connected else YELLOW, BLACK)
    if connected:
        c.line(11, 15, 29, 15, GREEN, 3)
        c.disc(28, 15, 3, GREEN)
    else:
        c.line(19, 15, 29, 15, GREY, 1)
    c.write(name)


def refresh_tree():
    c = Canvas(22, 22)
    for a in range(40, 330, 6):
        r = math.radians(a)
        c.set(11 + round(7 * math.cos(r)), 11 - round(7 * math.sin(r)), BLUE)
        c.set(11 + round(8 * math.cos(r)), 11 - round(8 * math.sin(r)), BLUE)
    c.poly([(17, 1), (20, 9), (12, 8)], BLUE)
    c.write("actualizar_arbol")


def program_channels():
    c = Canvas(22, 22)
    c.rect(9, 4, 21, 19, fill="#E0E0D0", line=DARK)
    c.rect(11, 6, 19, 9, fill="#2F4F2F")
    c.arrow(1, 14, 9, 14, GREEN, 3, 5)
    c.write("programar_canales")


def bus_search_frame(n):
    """Frame n (1 to 6) of the network search: a lens moving along a bus of three nodes."""
    c = Canvas(50, 37)
    c.line(2, 8, 47, 8, DARK, 2)
    for x in (9, 25, 41):
        c.line(x, 8, x, 14, DARK)
        c.rect(x - 4, 14, x + 4, 20, fill=GREEN, line=BLACK)
    cx = 8 + (n - 1) * 7
    c.line(cx + 4, 29, cx + 9, 34, DARK, 3)
    c.disc(cx, 25, 6, LBLUE, BLACK)
    c.write("busqueda_red_%d" % n)


for draw in (connect, disconnect, configure_channels, view_inputs, retrieve_new, retrieve_all,
             date_time, erase_data, send_program, retrieve_program, computer, datalogger,
             app_icon, drop_down_arrow, continuation_mark):
    draw()
binary_page_frame("pagina_envio", GREEN)
binary_page_frame("pagina_recepcion", BLUE)
for draw in (bus_tree_root, sensor_node, refresh_tree, program_channels):
    draw()
channel_picture("canal_conectado", True)
channel_picture("canal_libre", False)
for n in range(1, 7):
    bus_search_frame(n)
