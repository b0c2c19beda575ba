#!/usr/bin/env python3
# Draws the artwork of one skin (bitmaps, cursors, per-skin picture files) and writes its resource script.
#
# usage: make_skin.py SKIN_NAME OUT_DIR [FILES_DIR]
#   OUT_DIR gets <id>.bmp / <id>.cur and skin.rc (compiled into the skin's resource library), "-" none
#   (a second skin number on a library already drawn);
#   FILES_DIR, when given, gets the loose picture files the windows load by path (Login.bmp, ...).
# Only the Python standard library is used, and the output depends on nothing but the arguments.
import math
import os
import sys

from skin_canvas import Canvas, mix, rrect, shade, write_bmp, write_cur

# ----------------------------------------------------------------------------------------------
# Palettes. Each skin is one accent hue; everything else is derived from a few base colours.

PALETTES = {
    'Blue': dict(
        title_top=(70, 130, 205), title_bottom=(36, 86, 160), title_line=(120, 170, 230),
        accent=(52, 112, 196), accent_dark=(30, 72, 140), accent_light=(214, 230, 250),
        body=(241, 245, 251), line=(128, 160, 205), face_top=(255, 255, 255), face_bottom=(222, 232, 246),
        tip=(255, 252, 232), tip_line=(170, 160, 120), panel=(226, 235, 247), dark=(22, 40, 70),
        list=(248, 251, 255), list_bk=(214, 226, 243), audio=(232, 239, 249), playback=(16, 24, 38)),
    'Jade': dict(
        title_top=(48, 150, 124), title_bottom=(22, 104, 86), title_line=(110, 196, 170),
        accent=(30, 132, 108), accent_dark=(16, 90, 72), accent_light=(212, 240, 230),
        body=(240, 248, 245), line=(116, 176, 156), face_top=(255, 255, 255), face_bottom=(220, 238, 231),
        tip=(250, 252, 236), tip_line=(150, 168, 120), panel=(224, 241, 235), dark=(16, 52, 44),
        list=(247, 253, 250), list_bk=(210, 234, 225), audio=(230, 244, 239), playback=(14, 30, 26)),
    'Purple': dict(
        title_top=(132, 92, 190), title_bottom=(88, 52, 140), title_line=(180, 148, 226),
        accent=(112, 72, 172), accent_dark=(70, 40, 118), accent_light=(234, 222, 248),
        body=(246, 242, 251), line=(160, 134, 200), face_top=(255, 255, 255), face_bottom=(234, 226, 246),
        tip=(252, 250, 236), tip_line=(164, 150, 130), panel=(236, 228, 247), dark=(44, 26, 70),
        list=(251, 248, 255), list_bk=(228, 218, 244), audio=(240, 234, 249), playback=(30, 20, 42)),
    'Black': dict(
        title_top=(78, 80, 86), title_bottom=(34, 35, 38), title_line=(128, 130, 136),
        accent=(60, 62, 68), accent_dark=(24, 25, 28), accent_light=(226, 227, 230),
        body=(238, 238, 240), line=(140, 142, 148), face_top=(252, 252, 252), face_bottom=(220, 221, 224),
        tip=(252, 250, 236), tip_line=(150, 150, 140), panel=(226, 227, 230), dark=(20, 20, 22),
        list=(248, 248, 249), list_bk=(214, 215, 218), audio=(232, 232, 235), playback=(12, 12, 14)),
}


# ----------------------------------------------------------------------------------------------
# The pieces of the look.

STATES = ('normal', 'hover', 'pressed', 'disabled')


def button_face(p, w, h, state, radius=4, latched=False):
    """A rounded push-button face. Normal is light (dark caption), hover and pressed are the accent colour
    (white caption, the default hover and pressed text colours), disabled is flat grey."""
    cv = Canvas(w, h, p['body'])
    shape = rrect(0.5, 0.5, w - 0.5, h - 0.5, radius)
    inner = rrect(1.5, 1.5, w - 1.5, h - 1.5, radius - 1)
    if state == 'normal':
        top, bottom, border = p['face_top'], p['face_bottom'], p['line']
        if latched:
            top, bottom = p['accent_light'], shade(p['accent_light'], -0.08)
    elif state == 'hover':
        top, bottom, border = shade(p['accent'], 0.25), p['accent'], p['accent_dark']
    elif state == 'pressed':
        top, bottom, border = p['accent_dark'], shade(p['accent'], -0.1), shade(p['accent_dark'], -0.25)
    else:
        top, bottom, border = (236, 236, 236), (222, 222, 222), (186, 186, 186)
    cv.shape(shape, lambda x, y: border)
    cv.shape(inner, lambda x, y: mix(top, bottom, y / max(1, h - 1)))
    if state in ('normal', 'hover'):  # a soft highlight along the top edge
        cv.shape(rrect(2.5, 1.6, w - 2.5, 2.6, 0.5), lambda x, y: (255, 255, 255, 110))
    if state == 'pressed':  # inner shadow along the top edge
        cv.shape(rrect(2, 1.5, w - 2, 2.5, 0.5), lambda x, y: (0, 0, 0, 60))
    return cv


def colour_button(p, state):
    """The chat panel's text-colour button: a small face with three colour bars."""
    cv = button_face(p, 22, 22, state, radius=3)
    for k, c in enumerate(((220, 40, 40), (40, 160, 60), (40, 80, 220))):
        cv.fill(c + (255,), 6 + k * 4, 6, 9 + k * 4, 16)
    return cv


def title_gradient(p, y, h=32):
    return mix(p['title_top'], p['title_bottom'], y / (h - 1))


def title_piece(p, w, kind):
    """Pieces of the skinned dialog's title bar: 'left', 'mid' or 'right', 32 rows high."""
    cv = Canvas(w, 32)
    cv.vgradient(p['title_top'], p['title_bottom'])
    cv.fill(p['title_line'] + (150,), 0, 0, w, 1)           # light top edge
    cv.fill(shade(p['title_bottom'], -0.25) + (255,), 0, 31, w, 32)  # dark seam to the body
    if kind == 'left':
        cv.fill(p['title_line'] + (110,), 0, 0, 1, 31)
    if kind == 'right':
        cv.fill(shade(p['title_bottom'], -0.2) + (160,), w - 1, 0, w, 31)
    return cv


def bottom_piece(p, w, kind):
    cv = Canvas(w, 6, p['body'])
    for y in range(6):
        cv.fill(mix(p['body'], p['line'], y / 5.0) + (255,), 0, y, w, y + 1)
    if kind == 'left':
        cv.fill(p['line'] + (255,), 0, 0, 1, 6)
    if kind == 'right':
        cv.fill(p['line'] + (255,), w - 1, 0, w, 6)
    return cv


def close_button(p, w, h, state, on_title=True, top=4):
    """The close (x) button; drawn on the title bar's gradient rows so that it blends in."""
    cv = Canvas(w, h)
    for y in range(h):
        c = title_gradient(p, y + top) if on_title else p['body']
        cv.fill(c + (255,), 0, y, w, y + 1)
    gw = min(w, 20)  # the glyph stays inside the first 20 columns (buttons 20 or 22 wide)
    cx, cy = gw / 2, h / 2
    if state == 'hover':
        cv.shape(rrect(2, 2, gw - 2, h - 2, 3), lambda x, y: (232, 72, 60))
    elif state == 'pressed':
        cv.shape(rrect(2, 2, gw - 2, h - 2, 3), lambda x, y: (180, 40, 32))
    col = (255, 255, 255) if on_title or state != 'normal' else p['dark']
    if state == 'disabled':
        col = (200, 200, 200)
    k = 3.6
    cv.line(cx - k, cy - k, cx + k, cy + k, col, 1.7)
    cv.line(cx - k, cy + k, cx + k, cy - k, col, 1.7)
    return cv


def tip_piece(p, kind):
    """Tooltip: 'left' cap 16 x 20, 'mid' 8 x 20, 'right' cap 8 x 20; the caps keep alpha 0 outside."""
    w = {'left': 16, 'mid': 8, 'right': 8}[kind]
    fill = lambda x, y: mix(p['tip'], shade(p['tip'], -0.06), y / 19.0)
    if kind == 'mid':
        cv = Canvas(w, 20)
        cv.shape(lambda x, y: -1, fill)
        cv.fill(p['tip_line'] + (255,), 0, 0, w, 1)
        cv.fill(p['tip_line'] + (255,), 0, 19, w, 20)
        return cv
    # caps: the rounded ends of a capsule 20 pixels high
    if kind == 'left':
        outline, inner = rrect(0.5, 0, 60, 20, 9.5), rrect(1.5, 1, 60, 19, 8.5)
    else:
        outline, inner = rrect(-52, 0, w - 0.5, 20, 9.5), rrect(-52, 1, w - 1.5, 19, 8.5)
    cv = Canvas(w, 20, p['body'], 255)
    cv.shape(outline, lambda x, y: p['tip_line'])
    cv.shape(inner, fill)
    # The window region keeps the pixels with alpha > 0: cut the ones that lie mostly outside.
    cv.clear_alpha_outside(lambda x, y: outline(x, y) + 0.4)
    return cv


# ---- glyphs for the generic icon and toolbar pictures ----------------------------------------

def glyph(cv, kind, x0, y0, s, col):
    """Draws one of a few simple pictograms into the square (x0, y0, s)."""
    c = (x0 + s / 2, y0 + s / 2)
    k = s / 2
    if kind == 0:    # person
        cv.circle(c[0], y0 + s * 0.33, s * 0.17, col)
        cv.shape(rrect(c[0] - s * 0.3, y0 + s * 0.55, c[0] + s * 0.3, y0 + s * 0.95, s * 0.15), lambda x, y: col)
    elif kind == 1:  # camera
        cv.shape(rrect(x0 + s * 0.12, y0 + s * 0.3, x0 + s * 0.68, y0 + s * 0.72, s * 0.06), lambda x, y: col)
        cv.polygon([(x0 + s * 0.68, y0 + s * 0.5), (x0 + s * 0.9, y0 + s * 0.32), (x0 + s * 0.9, y0 + s * 0.68)], col)
    elif kind == 2:  # microphone
        cv.shape(rrect(c[0] - s * 0.12, y0 + s * 0.12, c[0] + s * 0.12, y0 + s * 0.6, s * 0.12), lambda x, y: col)
        cv.circle(c[0], y0 + s * 0.45, s * 0.25, col, ring=max(1.2, s * 0.07))
        cv.line(c[0], y0 + s * 0.7, c[0], y0 + s * 0.88, col, max(1.2, s * 0.07))
    elif kind == 3:  # speaker
        cv.polygon([(x0 + s * 0.15, y0 + s * 0.38), (x0 + s * 0.32, y0 + s * 0.38), (x0 + s * 0.55, y0 + s * 0.18),
                    (x0 + s * 0.55, y0 + s * 0.82), (x0 + s * 0.32, y0 + s * 0.62), (x0 + s * 0.15, y0 + s * 0.62)], col)
        cv.circle(x0 + s * 0.55, c[1], s * 0.25, col, ring=max(1.0, s * 0.06))
    elif kind == 4:  # grid (layouts)
        g = s * 0.36
        for i in range(2):
            for j in range(2):
                cv.shape(rrect(x0 + s * 0.12 + i * (g + s * 0.04), y0 + s * 0.12 + j * (g + s * 0.04),
                               x0 + s * 0.12 + i * (g + s * 0.04) + g, y0 + s * 0.12 + j * (g + s * 0.04) + g, 1),
                         lambda x, y: col)
    elif kind == 5:  # document
        cv.polygon([(x0 + s * 0.22, y0 + s * 0.1), (x0 + s * 0.6, y0 + s * 0.1), (x0 + s * 0.78, y0 + s * 0.28),
                    (x0 + s * 0.78, y0 + s * 0.9), (x0 + s * 0.22, y0 + s * 0.9)], col)
    elif kind == 6:  # chat bubble
        cv.shape(rrect(x0 + s * 0.1, y0 + s * 0.15, x0 + s * 0.9, y0 + s * 0.7, s * 0.18), lambda x, y: col)
        cv.polygon([(x0 + s * 0.3, y0 + s * 0.65), (x0 + s * 0.5, y0 + s * 0.65), (x0 + s * 0.25, y0 + s * 0.9)], col)
    elif kind == 7:  # screen
        cv.shape(rrect(x0 + s * 0.1, y0 + s * 0.15, x0 + s * 0.9, y0 + s * 0.68, s * 0.06), lambda x, y: col)
        cv.fill(col + (255,), int(x0 + s * 0.44), int(y0 + s * 0.68), int(x0 + s * 0.56) + 1, int(y0 + s * 0.82))
        cv.fill(col + (255,), int(x0 + s * 0.28), int(y0 + s * 0.82), int(x0 + s * 0.72) + 1, int(y0 + s * 0.88) + 1)
    elif kind == 8:  # star (chair)
        pts = []
        for i in range(10):
            a = -math.pi / 2 + i * math.pi / 5
            rr = k * 0.85 if i % 2 == 0 else k * 0.38
            pts.append((c[0] + rr * math.cos(a), c[1] + 0.06 * s + rr * math.sin(a)))
        cv.polygon(pts, col)
    else:            # dot
        cv.circle(c[0], c[1], s * 0.28, col)


def icon(p, w, h, kind, state='normal', bg=None):
    """A small pictogram on an optional button background."""
    cv = Canvas(w, h, bg if bg is not None else p['list'])
    if state != 'flat':
        r = min(w, h) / 5
        if state == 'hover':
            cv.shape(rrect(0.5, 0.5, w - 0.5, h - 0.5, r), lambda x, y: mix(shade(p['accent'], 0.55), p['accent_light'], y / h))
        elif state == 'pressed':
            cv.shape(rrect(0.5, 0.5, w - 0.5, h - 0.5, r), lambda x, y: shade(p['accent'], 0.35))
    s = min(w, h)
    col = p['accent_dark'] if state != 'disabled' else (170, 170, 170)
    if state == 'pressed':
        col = (255, 255, 255)
    glyph(cv, kind, (w - s) / 2, (h - s) / 2, s, col)
    return cv


def ring_shape(dist, width):
    """The outline (width pixels) of a shape given by its signed distance."""
    return lambda px, py: abs(dist(px, py)) - width / 2


def wb_glyph(cv, kind, col, w, h):
    """The whiteboard's toolbar and palette pictures, drawn in a w x h button."""
    fill = lambda x, y: col
    lw = 1.4
    if kind == 'new':        # a page with a plus
        cv.shape(ring_shape(rrect(5, 3, 15, 18, 1), lw), fill)
        cv.line(15, 12, 21, 12, col, 1.6)
        cv.line(18, 9, 18, 15, col, 1.6)
    elif kind == 'open':     # a folder
        cv.polygon([(3, 6), (9, 6), (11, 8), (20, 8), (20, 17), (3, 17)], col)
    elif kind == 'save':     # a disk
        cv.shape(rrect(4, 3, 19, 18, 1.5), fill)
        cv.fill((255, 255, 255, 255), 7, 4, 16, 9)
        cv.fill((255, 255, 255, 255), 8, 12, 15, 17)
    elif kind == 'font':     # a letter A
        cv.line(6, 17, 11.5, 4, col, 1.8)
        cv.line(11.5, 4, 17, 17, col, 1.8)
        cv.line(8, 12, 15, 12, col, 1.5)
    elif kind == 'prev':
        cv.polygon([(15, 4), (15, 17), (7, 10.5)], col)
    elif kind == 'next':
        cv.polygon([(8, 4), (8, 17), (16, 10.5)], col)
    elif kind == 'colour':   # a palette drop (the colour bar is drawn under it)
        cv.circle(11.5, 8, 5, col)
    elif kind == 'select':   # a dashed frame
        for x in range(4, 19, 4):
            cv.fill(col + (255,), x, 4, x + 2, 5)
            cv.fill(col + (255,), x, 16, x + 2, 17)
        for y in range(4, 17, 4):
            cv.fill(col + (255,), 4, y, 5, y + 2)
            cv.fill(col + (255,), 18, y, 19, y + 2)
    elif kind == 'pen':      # a pencil
        cv.line(6, 16, 16, 6, col, 3.2)
        cv.polygon([(4, 18), (5, 14), (8, 17)], col)
    elif kind == 'eraser':
        cv.polygon([(4, 13), (11, 6), (18, 12), (11, 19)], col)
        cv.polygon([(6, 13), (11, 8), (13, 10), (8, 15)], (255, 255, 255))
    elif kind == 'pointer':  # a hand pointing right: an arrow
        cv.polygon([(3, 8), (12, 8), (12, 4), (20, 10.5), (12, 17), (12, 13), (3, 13)], col)
    elif kind == 'line':
        cv.line(4, 17, 19, 4, col, 1.6)
    elif kind == 'arrow':
        cv.line(4, 17, 16, 6, col, 1.6)
        cv.polygon([(19, 3), (17.5, 10), (12, 4.5)], col)
    elif kind in ('rect', 'rectfill', 'roundrect', 'roundrectfill'):
        d = rrect(4, 5, 19, 16, 0.5 if kind.startswith('rect') else 4)
        cv.shape(d if kind.endswith('fill') else ring_shape(d, lw), fill)
    elif kind in ('ellipse', 'ellipsefill'):
        def d(px, py):
            return (math.hypot((px - 11.5) / 8, (py - 10.5) / 6) - 1) * 6
        cv.shape(d if kind.endswith('fill') else ring_shape(d, lw), fill)
    elif kind == 'text':     # a letter T
        cv.line(5, 5, 18, 5, col, 2)
        cv.line(11.5, 5, 11.5, 18, col, 2)


def wb_button(p, kind, state, w=23, h=21):
    """A whiteboard toolbar or palette button: flat, hover, pressed (also the latched face) or disabled."""
    cv = Canvas(w, h, p['body'])
    if state == 'hover':
        cv.shape(rrect(0.5, 0.5, w - 0.5, h - 0.5, 3), lambda x, y: mix(shade(p['accent'], 0.6), p['accent_light'], y / h))
    elif state == 'pressed':
        cv.shape(rrect(0.5, 0.5, w - 0.5, h - 0.5, 3), lambda x, y: shade(p['accent'], 0.45))
        cv.shape(ring_shape(rrect(0.5, 0.5, w - 0.5, h - 0.5, 3), 1), lambda x, y: p['accent_dark'])
    col = p['accent_dark'] if state != 'disabled' else (175, 175, 175)
    wb_glyph(cv, kind, col, w, h)
    return cv


# The whiteboard's buttons: (kind, normal, pressed, hover, disabled) skin ids.
WB_BUTTONS = (
    ('new', 626, 627, 628, 629), ('open', 630, 631, 632, 633), ('save', 634, 635, 636, 637),
    ('font', 638, 639, 640, 641), ('prev', 642, 643, 644, 645), ('next', 646, 647, 648, 649),
    ('colour', 650, 651, 652, 653), ('select', 654, 655, 656, 657), ('pen', 661, 662, 663, 664),
    ('line', 668, 669, 670, 671), ('arrow', 675, 676, 677, 678), ('rect', 682, 683, 684, 685),
    ('rectfill', 689, 690, 691, 692), ('roundrect', 696, 697, 698, 699),
    ('roundrectfill', 703, 704, 705, 706), ('ellipse', 710, 711, 712, 713),
    ('ellipsefill', 717, 718, 719, 720), ('text', 724, 725, 726, 727), ('eraser', 731, 732, 733, 734),
    ('pointer', 745, 747, 746, 748),
)


TOOLBAR_H = 80  # height of the main toolbar's strip (bitmap 221)


def toolbar_button(p, w, h, kind, state, top=31):
    """A main toolbar button over the strip's gradient from row top: a pictogram at the left, room for the
    caption right of it."""
    cv = Canvas(w, h)
    a = mix(title_gradient(p, 4), p['title_bottom'], top / (TOOLBAR_H - 1))
    b = mix(title_gradient(p, 4), p['title_bottom'], (top + h) / (TOOLBAR_H - 1))
    cv.vgradient(a, b)
    if state == 'latched':
        cv.shape(rrect(0.5, 0.5, w - 0.5, h - 0.5, h / 5), lambda x, y: shade(p['accent'], 0.15))
    if state in ('hover', 'pressed'):
        r = h / 5
        fill = (lambda x, y: mix(shade(p['accent'], 0.55), p['accent_light'], y / h)) if state == 'hover' else \
            (lambda x, y: shade(p['accent'], 0.35))
        cv.shape(rrect(0.5, 0.5, w - 0.5, h - 0.5, r), fill)
    col = p['accent_light'] if state != 'disabled' else (170, 170, 170)
    if state == 'pressed':
        col = (255, 255, 255)
    glyph(cv, kind, 4, (h - 24) / 2, 24, col)
    return cv


def panel(p, w, h, top=None, bottom=None):
    cv = Canvas(w, h)
    cv.vgradient(top or shade(p['panel'], 0.4), bottom or p['panel'])
    return cv


def strip(p, w, h, dark=False):
    """A horizontal bar background (toolbars, menu bars, tab bars)."""
    cv = Canvas(w, h)
    if dark:
        cv.vgradient(title_gradient(p, 4), p['title_bottom'])
        cv.fill(p['title_line'] + (120,), 0, 0, w, 1)
    else:
        cv.vgradient((255, 255, 255), p['panel'])
        cv.fill(p['line'] + (255,), 0, h - 1, w, h)
    return cv


def board_tab_piece(p, w, h, part):
    """A piece of the chosen whiteboard tab: a light face under an accent line, framed on its outer side."""
    cv = Canvas(w, h, p['panel'])
    x0 = 2 if part == 'left' else 0
    x1 = w - 2 if part == 'right' else w
    cv.vgradient((255, 255, 255), p['accent_light'], x0, 2, x1, h)
    cv.fill(p['accent'] + (255,), x0, 0, x1, 2)
    if part == 'left':
        cv.fill(p['accent'] + (255,), 1, 1, 2, h)
    elif part == 'right':
        cv.fill(p['accent'] + (255,), w - 2, 1, w - 1, h)
    return cv


def menu_entry(p, w, h, edge=None):
    """A menu-bar entry: the toolbar's dark tones, darker still, so that light text reads on it."""
    cv = Canvas(w, h)
    cv.vgradient(shade(p['title_bottom'], -0.15), shade(p['title_bottom'], -0.35))
    cv.fill(p['title_line'] + (90,), 0, 0, w, 1)
    if edge == 'left':
        cv.fill(p['title_line'] + (90,), 0, 0, 1, h)
    elif edge == 'right':
        cv.fill(p['title_line'] + (90,), w - 1, 0, w, h)
    return cv


def channel(p, w, h, filled, bg=None):
    cv = Canvas(w, h, bg or p['body'])
    c0 = h / 2 - 2
    col = p['accent'] if filled else (200, 206, 214)
    cv.shape(rrect(0, c0, w, c0 + 4, 2), lambda x, y: col)
    return cv


def column_tab(p, w, h, down):
    """A tab over the left column: the chosen one (down) light with an accent line on top and open towards
    the panel below, the other one a shade darker and closed by a line along its foot."""
    line = p['line'] + (255,)
    if down:
        cv = Canvas(w, h, p['body'])
        cv.vgradient((255, 255, 255), p['body'])
        cv.fill(p['accent'] + (255,), 0, 0, w, 2)
    else:
        cv = Canvas(w, h, p['panel'])
        cv.vgradient(shade(p['panel'], 0.3), p['panel'])
        cv.fill(line, 0, h - 1, w, h)
    cv.fill(line, 0, 0, 1, h)
    cv.fill(line, w - 1, 0, w, h)
    return cv


def thumb_strip(p, fw, fh, frames=3):
    cv = Canvas(fw * frames, fh, p['body'])
    for i, st in enumerate(('normal', 'hover', 'pressed')[:frames]):
        x0 = i * fw
        fill = {'normal': (255, 255, 255), 'hover': p['accent_light'], 'pressed': p['accent']}[st]
        cv.shape(rrect(x0 + 0.5, 0.5, x0 + fw - 0.5, fh - 0.5, 2), lambda x, y: p['accent_dark'])
        cv.shape(rrect(x0 + 1.5, 1.5, x0 + fw - 1.5, fh - 1.5, 1.5), lambda x, y: fill)
    return cv


def scroll_cells(p, s=14):
    """The 9 x 3 cell picture of the skin scroll bars: columns up, down, thumb, track (vertical), left,
    right, thumb, track (horizontal), corner; rows normal, hover, pressed."""
    cv = Canvas(9 * s, 3 * s, p['body'])
    track = shade(p['panel'], 0.3)
    for row, st in enumerate(('normal', 'hover', 'pressed')):
        y0 = row * s
        for col in range(9):
            x0 = col * s
            cv.fill(track + (255,), x0, y0, x0 + s, y0 + s)
            kind = col % 4 if col < 8 else 8
            vertical = col < 4
            if kind in (0, 1):
                fill = {'normal': shade(p['panel'], 0.1), 'hover': p['accent_light'], 'pressed': shade(p['accent'], 0.3)}[st]
                cv.shape(rrect(x0 + 1, y0 + 1, x0 + s - 1, y0 + s - 1, 2.5), lambda x, y: fill)
                a = s * 0.22
                cxm, cym = x0 + s / 2, y0 + s / 2
                up = kind == 0
                if vertical:
                    pts = [(cxm - a, cym + a / 2), (cxm + a, cym + a / 2), (cxm, cym - a / 1.2)] if up else \
                          [(cxm - a, cym - a / 2), (cxm + a, cym - a / 2), (cxm, cym + a / 1.2)]
                else:
                    pts = [(cxm + a / 2, cym - a), (cxm + a / 2, cym + a), (cxm - a / 1.2, cym)] if up else \
                          [(cxm - a / 2, cym - a), (cxm - a / 2, cym + a), (cxm + a / 1.2, cym)]
                cv.polygon(pts, p['accent_dark'] if st != 'pressed' else (255, 255, 255))
            elif kind == 2:
                fill = {'normal': shade(p['line'], 0.2), 'hover': p['accent'], 'pressed': p['accent_dark']}[st]
                if vertical:
                    cv.shape(rrect(x0 + 2.5, y0, x0 + s - 2.5, y0 + s, 0), lambda x, y: fill)
                else:
                    cv.shape(rrect(x0, y0 + 2.5, x0 + s, y0 + s - 2.5, 0), lambda x, y: fill)
            elif kind == 8:
                cv.fill(shade(p['panel'], 0.1) + (255,), x0, y0, x0 + s, y0 + s)
    return cv


def progress_bar(p, w, h, filled):
    cv = Canvas(w, h, p['body'])
    if filled:
        cv.shape(rrect(0.5, 0.5, w - 0.5, h - 0.5, 3), lambda x, y: p['accent_dark'])
        cv.shape(rrect(1.5, 1.5, w - 1.5, h - 1.5, 2), lambda x, y: mix(shade(p['accent'], 0.35), p['accent'], y / h))
        for x in range(0, w, 8):  # subtle diagonal stripes
            cv.line(x, h, x + h, 0, (255, 255, 255, 40), 2.5)
    else:
        cv.shape(rrect(0.5, 0.5, w - 0.5, h - 0.5, 3), lambda x, y: p['line'])
        cv.shape(rrect(1.5, 1.5, w - 1.5, h - 1.5, 2), lambda x, y: mix((236, 238, 242), (252, 252, 252), y / h))
    return cv


def toolbar_strip(p, count, size, state, mask=(255, 0, 255)):
    """Images side by side for a true-colour toolbar, magenta where transparent."""
    cv = Canvas(count * size, size, mask)
    for i in range(count):
        sub = icon(p, size, size, i % 10, 'flat' if state == 'normal' else state, bg=mask)
        if state == 'disabled':
            sub = icon(p, size, size, i % 10, 'disabled', bg=mask)
        for y in range(size):
            for x in range(size):
                cv.px[y][i * size + x] = sub.px[y][x]
    return cv


def cursor(p, kind):
    cv = Canvas(32, 32, (0, 0, 0), 0)
    black, white = (20, 20, 20), (255, 255, 255)
    if kind == 'hand':  # pointing hand, hot spot at the finger tip
        outline = [(9, 1), (12, 1), (13, 3), (13, 9), (15, 8), (18, 9), (20, 9), (22, 10), (24, 11),
                   (25, 13), (25, 20), (23, 25), (12, 25), (7, 19), (4, 15), (5, 13), (8, 14), (9, 15)]
        cv.polygon(outline, black)
        inner = [(x + (0.9 if x < 14 else -0.9), y + (0.9 if y < 13 else -0.9)) for x, y in outline]
        cv.polygon(inner, white)
        return cv, (10, 1)
    if kind == 'move':  # four-way arrow for dragging
        cv.line(4, 16, 28, 16, black, 3.2)
        cv.line(16, 4, 16, 28, black, 3.2)
        for pts in ([(16, 1), (21, 7), (11, 7)], [(16, 31), (21, 25), (11, 25)],
                    [(1, 16), (7, 11), (7, 21)], [(31, 16), (25, 11), (25, 21)]):
            cv.polygon(pts, black)
        cv.line(5, 16, 27, 16, white, 1.2)
        cv.line(16, 5, 16, 27, white, 1.2)
        return cv, (16, 16)
    if kind == 'pen':  # drawing pen, hot spot at the tip
        cv.polygon([(1, 31), (3, 24), (22, 5), (27, 10), (8, 29)], black)
        cv.polygon([(3, 29), (4.5, 25), (22, 7.5), (24.5, 10), (7, 27.5)], p['accent_light'])
        return cv, (1, 30)
    if kind == 'eraser':
        cv.polygon([(4, 22), (17, 9), (26, 18), (13, 31)], black)
        cv.polygon([(6, 22), (17, 11), (24, 18), (13, 29)], (250, 200, 210))
        return cv, (8, 26)
    # cross for selections
    cv.line(16, 2, 16, 30, black, 3)
    cv.line(2, 16, 30, 16, black, 3)
    cv.line(16, 3, 16, 29, white, 1)
    cv.line(3, 16, 29, 16, white, 1)
    return cv, (16, 16)


def login_picture(p, w, h, about=False):
    """The background of the login and about dialogs: a title band, a body and a soft emblem; 32-bit with
    the rounded corners transparent (alpha 0), so that the dialog's window is cut to them."""
    cv = Canvas(w, h, p['body'], 255)
    band = 92 if not about else 70
    cv.vgradient(shade(p['title_top'], 0.1), p['title_bottom'], 0, 0, w, band)
    for i in range(6):  # soft concentric arcs as decoration
        cv.circle(w - 40, -30, 60 + i * 26, (255, 255, 255, 26), ring=9)
    cv.fill(shade(p['title_bottom'], -0.25) + (255,), 0, band, w, band + 1)
    cv.vgradient(p['body'], shade(p['body'], -0.04), 0, band + 1, w, h)
    cv.fill(p['line'] + (255,), 0, h - 1, w, h)
    # emblem: two overlapping speech circles
    cv.circle(40, band / 2, 20, (255, 255, 255, 235))
    cv.circle(58, band / 2 + 6, 14, shade(p['accent_light'], 0.2) + (230,))
    glyph(cv, 0, 26, band / 2 - 16, 28, p['accent_dark'])
    cv.clear_alpha_outside(rrect(0, 0, w, h, 9))
    return cv


def video_back(p, w, h):
    cv = Canvas(w, h)
    cv.vgradient(shade(p['playback'], 0.12), p['playback'])
    glyph(cv, 1, w / 2 - 24, h / 2 - 24, 48, shade(p['playback'], 0.3))
    return cv


def player_back(p, w, h):
    cv = Canvas(w, h, (233, 238, 241))
    cv.shape(rrect(0.5, 0.5, w - 0.5, h - 0.5, 18), lambda x, y: mix(shade(p['accent'], 0.6), shade(p['accent'], 0.25), y / h))
    glyph(cv, 7, w / 2 - 40, h / 2 - 46, 80, (255, 255, 255))
    cv.polygon([(w / 2 - 9, h / 2 - 22), (w / 2 + 11, h / 2 - 12), (w / 2 - 9, h / 2 - 2)], shade(p['accent'], 0.25))
    return cv


def logo(p, w, h):
    cv = Canvas(w, h)
    cv.vgradient(title_gradient(p, 4), p['title_bottom'])
    cv.circle(h / 2 + 2, h / 2, h / 2 - 4, (255, 255, 255, 230))
    glyph(cv, 0, 4, 3, h - 6, p['accent_dark'])
    for i in range(4):  # a few light bars as a word mark
        cv.shape(rrect(h + 8 + i * 18, h / 2 - 3, h + 8 + i * 18 + 14, h / 2 + 3, 3), lambda x, y: (255, 255, 255, 200))
    return cv


# ----------------------------------------------------------------------------------------------
# The catalogue: every bitmap id the program's windows load from the skin library.

def user_list_art(p, put):
    """The user-list tree's pictures: a flat row (a tint while this client receives the user's video), and
    20 x 20 state icons on the row's colour, so that they sit on the row without seams."""
    row_bg = {0: p['list'], 1: mix(p['list'], p['accent_light'], 0.9)}
    for variant in (0, 1):
        cv = Canvas(220, 28, row_bg[variant])
        cv.fill(shade(p['line'], 0.6) + (255,), 0, 27, 220, 28)
        put(343 + variant, cv)
    chair = (214, 150, 20)
    grey = (150, 156, 166)
    red = (206, 58, 48)
    green = (40, 160, 70)
    amber = (226, 140, 20)
    purple = (130, 80, 190)
    orange = (226, 110, 30)
    # id: (glyph kind, colour, mark several cameras)
    icons = {317: (0, p['accent_dark'], False), 327: (8, chair, False), 329: (0, grey, False),
             331: (7, orange, False), 333: (7, grey, False), 335: (2, green, False), 337: (2, amber, False),
             339: (2, purple, False), 321: (1, red, False), 325: (1, red, True), 319: (1, p['accent_dark'], False),
             323: (1, p['accent_dark'], True)}
    for base, (kind, col, several) in icons.items():
        for variant in (0, 1):
            cv = Canvas(20, 20, row_bg[variant])
            glyph(cv, kind, 1, 1, 18, col)
            if several:
                cv.circle(16, 4, 3, (255, 255, 255))
                cv.circle(16, 4, 2.2, col)
            put(base + variant, cv)
    top = Canvas(205, 8, p['audio'])
    top.fill(p['line'] + (255,), 0, 0, 205, 1)
    put(341, top)
    bottom = Canvas(205, 10, p['audio'])
    bottom.fill(p['line'] + (255,), 0, 9, 205, 10)
    put(342, bottom)


def player_button(p, kind, state, latched=False):
    """A 22 x 21 button of the player's or the media page's control bar: play, pause, open, mute, full screen,
    stop or quality."""
    w, h = 22, 21
    cv = Canvas(w, h, p['panel'])
    if state == 'hover':
        cv.shape(rrect(0.5, 0.5, w - 0.5, h - 0.5, 4), lambda x, y: mix(shade(p['accent'], 0.55), p['accent_light'], y / h))
    elif state == 'pressed':
        cv.shape(rrect(0.5, 0.5, w - 0.5, h - 0.5, 4), lambda x, y: shade(p['accent'], 0.35))
    col = (255, 255, 255) if state == 'pressed' else p['accent_dark']
    x, y = 4, 4
    if kind == 'play':
        cv.polygon([(x + 3, y + 1), (x + 12, y + 6.5), (x + 3, y + 12)], col)
    elif kind == 'pause':
        cv.fill(col + (255,), x + 3, y + 1, x + 6, y + 12)
        cv.fill(col + (255,), x + 8, y + 1, x + 11, y + 12)
    elif kind == 'open':
        cv.polygon([(x + 1, y + 3), (x + 5, y + 3), (x + 6, y + 5), (x + 13, y + 5), (x + 13, y + 12), (x + 1, y + 12)], col)
    elif kind == 'stop':
        cv.fill(col + (255,), x + 3, y + 2, x + 11, y + 11)
    elif kind == 'quality':  # three bars rising to the right
        for k in range(3):
            cv.fill(col + (255,), x + 2 + 4 * k, y + 9 - 3 * k, x + 5 + 4 * k, y + 12)
    elif kind == 'mute':
        cv.polygon([(x + 1, y + 4), (x + 4, y + 4), (x + 8, y + 1), (x + 8, y + 12), (x + 4, y + 9), (x + 1, y + 9)], col)
        if latched:
            cv.line(x + 9, y + 3, x + 13, y + 10, (210, 60, 50), 1.6)
            cv.line(x + 13, y + 3, x + 9, y + 10, (210, 60, 50), 1.6)
        else:
            cv.line(x + 10, y + 4, x + 12, y + 6.5, col, 1.2)
            cv.line(x + 12, y + 6.5, x + 10, y + 9, col, 1.2)
    elif kind == 'full':
        if latched:
            cv.fill(col + (255,), x + 3, y + 3, x + 11, y + 5)
            cv.fill(col + (255,), x + 3, y + 3, x + 5, y + 10)
            cv.fill(col + (255,), x + 9, y + 3, x + 11, y + 10)
            cv.fill(col + (255,), x + 3, y + 8, x + 11, y + 10)
        else:
            for (ax, ay, dx, dy) in ((1, 1, 1, 1), (12, 1, -1, 1), (1, 11, 1, -1), (12, 11, -1, -1)):
                cv.line(x + ax, y + ay, x + ax + 3 * dx, y + ay, col, 1.4)
                cv.line(x + ax, y + ay, x + ax, y + ay + 3 * dy, col, 1.4)
    return cv


CAMERA_BAR_BACK = (237, 237, 237)  # the camera bar's background under a video picture, the same in every skin


def camera_button(p, kind, state):
    """A 13 x 13 button of the camera bar: pan 'left' or 'right', tilt 'up' or 'down', zoom 'out' (-) or
    'in' (+), 'close' (x); a light face with a thin border, the accent's light tone when hovered (the close
    button turns red with a white cross)."""
    s = 13
    cv = Canvas(s, s, CAMERA_BAR_BACK)
    col = p['accent_dark']
    if state == 'hover' and kind == 'close':
        top, bottom, border, col = (240, 98, 86), (214, 56, 44), (168, 36, 28), (255, 255, 255)
    elif state == 'hover':
        top, bottom, border = p['accent_light'], shade(p['accent'], 0.5), p['accent']
    else:
        top, bottom, border = p['face_top'], p['face_bottom'], p['line']
    cv.shape(rrect(0.5, 0.5, s - 0.5, s - 0.5, 2.5), lambda x, y: border)
    cv.shape(rrect(1.5, 1.5, s - 1.5, s - 1.5, 1.5), lambda x, y: mix(top, bottom, y / (s - 1)))
    c = s / 2
    if kind == 'left':
        cv.polygon([(3.5, c), (8.5, c - 3.5), (8.5, c + 3.5)], col)
    elif kind == 'right':
        cv.polygon([(9.5, c), (4.5, c - 3.5), (4.5, c + 3.5)], col)
    elif kind == 'up':
        cv.polygon([(c, 3.5), (c - 3.5, 8.5), (c + 3.5, 8.5)], col)
    elif kind == 'down':
        cv.polygon([(c, 9.5), (c - 3.5, 4.5), (c + 3.5, 4.5)], col)
    elif kind in ('out', 'in'):
        cv.fill(col + (255,), 3, 6, 10, 7)
        if kind == 'in':
            cv.fill(col + (255,), 6, 3, 7, 10)
    elif kind == 'close':
        cv.line(4, 4, 9, 9, col, 1.5)
        cv.line(4, 9, 9, 4, col, 1.5)
    return cv


def catalogue(p):
    out = {}

    def put(i, cv, bpp=24):
        out[i] = (cv, bpp)

    def four(ids, w, h, radius=4, latched=False):
        """ids in the order normal, pressed, hover, disabled (0 = not drawn)."""
        for i, st in zip(ids, ('normal', 'pressed', 'hover', 'disabled')):
            if i:
                put(i, button_face(p, w, h, st, radius, latched))

    # skinned dialog frame
    put(110, title_piece(p, 10, 'left'))
    put(111, title_piece(p, 1, 'mid'))
    put(112, title_piece(p, 10, 'right'))
    put(113, bottom_piece(p, 6, 'left'))
    put(114, bottom_piece(p, 1, 'mid'))
    put(115, bottom_piece(p, 6, 'right'))
    # prompt buttons: 116 pressed, 117 disabled, 118 hover, 119 normal
    four((119, 116, 118, 117), 55, 22)
    # chat panel: tab buttons 250/251 and 252/253 (down, up); colour button 254 normal, 256 pressed, 255 hover
    for down, up in ((250, 251), (252, 253)):
        put(down, button_face(p, 45, 22, 'normal', radius=3, latched=True))
        put(up, button_face(p, 45, 22, 'normal', radius=3))
    for i, st in ((254, 'normal'), (256, 'pressed'), (255, 'hover')):
        put(i, colour_button(p, st))
    # close button: 120 normal, 121 hover, 122 pressed
    put(120, close_button(p, 22, 20, 'normal'))
    put(121, close_button(p, 22, 20, 'hover'))
    put(122, close_button(p, 22, 20, 'pressed'))
    # volume slider thumb (frames 9 x 12: normal, hover, pressed)
    put(123, thumb_strip(p, 9, 12))
    # command panel: layout buttons 124 normal, 125 hover, 126 pressed, 127 disabled
    four((124, 126, 125, 127), 108, 80, radius=8)
    # wide buttons: 128 normal and pressed, 129 hover, 130 disabled
    put(128, button_face(p, 99, 22, 'normal'))
    put(129, button_face(p, 99, 22, 'hover'))
    put(130, button_face(p, 99, 22, 'disabled'))
    put(131, button_face(p, 99, 22, 'pressed'))
    # tip window background (stretched), scroll bar cells, tooltip caps
    tipbg = Canvas(200, 60, p['tip'])
    tipbg.vgradient(p['tip'], shade(p['tip'], -0.06))
    tipbg.fill(p['tip_line'] + (255,), 0, 0, 200, 1)
    tipbg.fill(p['tip_line'] + (255,), 0, 59, 200, 60)
    tipbg.fill(p['tip_line'] + (255,), 0, 0, 1, 60)
    tipbg.fill(p['tip_line'] + (255,), 199, 0, 200, 60)
    put(132, tipbg)
    put(133, scroll_cells(p))
    put(134, tip_piece(p, 'left'), 32)
    put(135, tip_piece(p, 'mid'))
    put(136, tip_piece(p, 'right'), 32)
    # main-display buttons 137 normal, 138 hover, 139 pressed, 140 disabled
    four((137, 139, 138, 140), 216, 56, radius=8)
    # three-slice bitmap of the co-browse frame: left 5, middle, right 15 (LoadFromSkin(141, 5, 15))
    three = Canvas(40, 26)
    three.vgradient((255, 255, 255), p['panel'])
    three.fill(p['line'] + (255,), 0, 25, 40, 26)
    three.fill(p['accent'] + (255,), 0, 0, 5, 26)
    three.fill(p['accent_light'] + (255,), 25, 0, 40, 26)
    put(141, three)
    # the upgrader's title pieces
    put(144, title_piece(p, 10, 'left'))
    put(145, title_piece(p, 1, 'mid'))
    put(146, title_piece(p, 10, 'right'))
    # media page seek slider: channels after (179) and before (180) the thumb, thumb 187 in 9 x 12 frames;
    # the channel is drawn from its picture at the same place and spans the page less 261 pixels, so the
    # pictures are as wide as a wide screen, on the control bar's colour
    put(179, channel(p, 2560, 12, False, bg=p['playback']))
    put(180, channel(p, 2560, 12, True, bg=p['playback']))
    put(187, thumb_strip(p, 9, 12))
    # main toolbar and menu bar
    put(205, strip(p, 40, 30, dark=True))
    for i in range(206, 214):
        put(i, icon(p, 24, 24, i % 10, 'normal', bg=title_gradient(p, 10)))
    put(214, close_button(p, 20, 20, 'normal', top=6))
    put(215, close_button(p, 20, 20, 'hover', top=6))
    put(216, close_button(p, 20, 20, 'pressed', top=6))
    # menu-bar entries (217 middle, 218 first, 219 last): dark under their light text (0xF1F1F1)
    put(217, menu_entry(p, 60, 24))
    put(218, menu_entry(p, 60, 24, edge='left'))
    put(219, menu_entry(p, 60, 24, edge='right'))
    hov = Canvas(60, 24)
    hov.vgradient(shade(p['accent'], 0.35), p['accent'])
    put(220, hov)
    put(221, strip(p, 16, TOOLBAR_H, dark=True))
    # the conference info bar: a middle tone under its black labels and the white marquee, a line on top
    info = Canvas(16, 56)
    info.vgradient(mix(p['line'], (255, 255, 255), 0.3), p['line'])
    info.fill(shade(p['line'], -0.3) + (255,), 0, 0, 16, 1)
    put(222, info)
    right_end = strip(p, 40, TOOLBAR_H, dark=True)
    for i in range(3):
        right_end.circle(12 + i * 9, 28, 2.5, (255, 255, 255, 120))
    put(223, right_end)
    # audio panel buttons: microphone 300-303, speaker 304-307 (checked normal, normal, checked hover, hover)
    for base, kind in ((300, 2), (304, 3)):
        put(base + 0, icon(p, 24, 24, kind, 'normal', bg=p['audio']))
        off = icon(p, 24, 24, kind, 'disabled', bg=p['audio'])
        off.line(4, 4, 20, 20, (210, 60, 50), 2)
        put(base + 1, off)
        put(base + 2, icon(p, 24, 24, kind, 'hover', bg=p['audio']))
        off_h = icon(p, 24, 24, kind, 'hover', bg=p['audio'])
        off_h.line(4, 4, 20, 20, (210, 60, 50), 2)
        put(base + 3, off_h)
    # progress bar: 308 empty, 309 filled; volume slider channels 310 after and 311 before the thumb
    put(308, progress_bar(p, 200, 14, False))
    put(309, progress_bar(p, 200, 14, True))
    put(310, channel(p, 100, 12, False))
    put(311, channel(p, 100, 12, True))
    # the left column's tabs: user list 313 down, 314 up; file list 315 down, 316 up (drawn over the whole
    # 103 or 104 by 31 pixel tab, the caption centred on them)
    for base in (313, 315):
        put(base, column_tab(p, 104, 31, True))
        put(base + 1, column_tab(p, 104, 31, False))
    # user-list tree: row backgrounds 343/344, state icons 317-340 (each normal, then "receiving"), panel
    # edges 341/342
    user_list_art(p, put)
    # main toolbar buttons: 106 x 46 at row 31 of the toolbar strip, a pictogram left of the caption
    # (ids in the order normal, pressed, hover, disabled, latched normal, latched pressed, latched hover)
    toolbar_buttons = (
        ((400, 402, 401, 403, 404, 406, 405), 3),  # speak
        ((407, 408, 409, 410), 1),                 # leave the private chat group
        ((411, 412, 413, 414, 415, 416, 417), 8),  # presenter
        ((418, 419, 420, 421), 4),                 # share a document
        ((426, 427, 428, 425, 422, 423, 424), 2),  # conference recording
        ((429, 430, 431, 432), 5),                 # switch the main display
        ((433, 434, 435, 436), 6),
        ((437, 438, 439, 440), 7),
        ((441, 442, 443, 444), 0),                 # full-screen layout
        ((445, 446, 447, 448), 9),                 # window layout
    )
    states = ('flat', 'pressed', 'hover', 'disabled', 'latched', 'pressed', 'hover')
    for ids, kind in toolbar_buttons:
        for i, st in zip(ids, states):
            put(i, toolbar_button(p, 106, 46, kind, st))
    # camera bar under a video picture: (normal and pressed, hover) for each button
    for ids, kind in (((450, 451), 'close'), ((452, 453), 'down'), ((454, 455), 'out'), ((456, 457), 'left'),
                      ((458, 459), 'in'), ((460, 461), 'right'), ((462, 463), 'up')):
        for i, st in zip(ids, ('normal', 'hover')):
            put(i, camera_button(p, kind, st))
    # full-screen bar, share bar and float button pictures (18 x 18)
    for i in range(467, 476):
        put(i, icon(p, 18, 18, (i - 467) % 10, 'flat', bg=p['panel']))
    # player control bar: play 150-152, pause 156-158, open 159-161, mute 162-166 (latched: muted),
    # full screen 181-186 (latched: restore); the media page's also stop 153-155 and quality 176-178; each in
    # the order the bar gives them
    for ids, kind in (((150, 152, 151), 'play'), ((157, 158, 156), 'pause'), ((161, 159, 160), 'open'),
                      ((165, 166, 164), 'mute'), ((181, 183, 182), 'full'), ((153, 155, 154), 'stop'),
                      ((176, 178, 177), 'quality')):
        for i, st in zip(ids, ('normal', 'pressed', 'hover')):
            put(i, player_button(p, kind, st))
    for ids, kind in (((162, 163), 'mute'), ((184, 186, 185), 'full')):
        for i, st in zip(ids, ('normal', 'pressed', 'hover')):
            put(i, player_button(p, kind, st, latched=True))
    # player: background 500, chat pane 505, seek channels 506 (after) and 507 (before), as wide as a wide
    # screen, since the channel is drawn from its picture at the same place
    put(500, panel(p, 64, 64))
    put(505, panel(p, 64, 64, (255, 255, 255), p['audio']))
    put(506, channel(p, 2560, 12, False))
    put(507, channel(p, 2560, 12, True))
    # whiteboard: tab bar buttons and pieces, toolbar and palette
    for base, kind in ((600, 4), (607, 9), (611, 9), (615, 9)):
        n = 7 if base == 600 else 4
        for k in range(n):
            st = ('normal', 'pressed', 'hover', 'disabled', 'normal', 'pressed', 'hover')[k]
            put(base + k, icon(p, 20, 20, kind, st if st != 'normal' else 'flat', bg=p['panel']))
    for i in range(619, 626):
        put(i, strip(p, 16, 29))
    for i in range(626, 735):
        st = ('flat', 'hover', 'pressed', 'disabled')[i % 4]
        put(i, icon(p, 24, 24, i % 10, st, bg=p['panel']))
    # the chosen whiteboard tab: left cap 735 and right cap 737 (9 wide each), middle column 736; light, as
    # its title is drawn black
    put(735, board_tab_piece(p, 9, 29, 'left'))
    put(736, board_tab_piece(p, 1, 29, 'middle'))
    put(737, board_tab_piece(p, 9, 29, 'right'))
    sep = strip(p, 2, 29)
    sep.fill(p['line'] + (255,), 0, 4, 1, 25)
    put(738, sep)
    for i in range(739, 749):
        put(i, icon(p, 24, 24, i % 10, 'flat', bg=p['panel']))
    # readable pictures of the whiteboard's toolbar and palette buttons
    for kind, normal, pressed, hover, disabled in WB_BUTTONS:
        for i, st in ((normal, 'flat'), (pressed, 'pressed'), (hover, 'hover'), (disabled, 'disabled')):
            put(i, wb_button(p, kind, st))
    # co-browse toolbar: 10 images of 16 x 16 each, normal (800), hot (801) and disabled (802)
    put(800, toolbar_strip(p, 10, 16, 'normal'))
    put(801, toolbar_strip(p, 10, 16, 'hover'))
    put(802, toolbar_strip(p, 10, 16, 'disabled'))
    return out


CURSORS = {496: 'hand', 900: 'eraser', 901: 'cross', 902: 'pen', 903: 'move'}


def pointer_icon(p):
    """The whiteboard's pointer icon (102): an arrow pointing right, its tip at the right edge's middle,
    where the board places the icon's anchor."""
    cv = Canvas(32, 32, (0, 0, 0), 0)
    dark = shade(p['accent_dark'], -0.2)
    outline = [(1, 11), (17, 11), (17, 3), (31, 16), (17, 29), (17, 21), (1, 21)]
    cv.polygon(outline, dark)
    inner = [(3, 13), (19, 13), (19, 7.5), (28, 16), (19, 24.5), (19, 19), (3, 19)]
    cv.polygon(inner, p['accent_light'])
    return cv


ICONS = {102: pointer_icon}


ROLL_CALL_MASK = (44, 44, 44)


def roll_call_icons():
    """The roll call's six 20 x 20 icons side by side on the mask colour RGB(44, 44, 44): chair, normal user
    and listener present (in colour), then the same absent (grey, crossed out)."""
    cv = Canvas(120, 20, ROLL_CALL_MASK)
    colours = ((214, 150, 20), (40, 100, 190), (40, 150, 80))
    for k in range(6):
        role, absent = k % 3, k >= 3
        col = (150, 150, 150) if absent else colours[role]
        x = k * 20
        glyph(cv, 0, x + 1, 1, 18, col)
        if role == 0:  # the chair wears a crown
            cv.polygon([(x + 5, 5), (x + 7, 1), (x + 10, 4), (x + 13, 1), (x + 15, 5)], col)
        if role == 2:  # the listener an ear ring
            cv.circle(x + 16, 7, 3, col, ring=1.2)
        if absent:
            cv.line(x + 3, 17, x + 17, 3, (200, 60, 50), 2)
    return cv


def write_library_pictures(name, p, out_dir):
    """The pictures, cursors and icons of the skin's resource library, and its resource script."""
    os.makedirs(out_dir, exist_ok=True)
    out_dir = os.path.abspath(out_dir)
    lines = ['// Resource script of the %s skin, written by make_skin.py.' % name]
    for i, (cv, bpp) in sorted(catalogue(p).items()):
        write_bmp(os.path.join(out_dir, '%d.bmp' % i), cv, bpp)
        lines.append('%d BITMAP "%s/%d.bmp"' % (i, out_dir, i))
    for i, kind in sorted(CURSORS.items()):
        cv, hot = cursor(p, kind)
        write_cur(os.path.join(out_dir, '%d.cur' % i), cv, hot)
        lines.append('%d CURSOR "%s/%d.cur"' % (i, out_dir, i))
    for i, draw in sorted(ICONS.items()):
        write_cur(os.path.join(out_dir, '%d.ico' % i), draw(p), None, icon=True)
        lines.append('%d ICON "%s/%d.ico"' % (i, out_dir, i))
    with open(os.path.join(out_dir, 'skin.rc'), 'w') as f:
        f.write('\n'.join(lines) + '\n')


def main():
    if len(sys.argv) == 3 and sys.argv[1] == '--roll-call-icons':
        # one picture for every skin: "skins\\callnamebig.bmp" of the program directory
        os.makedirs(os.path.dirname(os.path.abspath(sys.argv[2])), exist_ok=True)
        write_bmp(sys.argv[2], roll_call_icons())
        return 0
    if len(sys.argv) < 3 or sys.argv[1] not in PALETTES:
        sys.stderr.write('usage: make_skin.py {%s} OUT_DIR [FILES_DIR [BACKS_DIR BACK...]]\n' % ','.join(PALETTES))
        return 2
    name, out_dir = sys.argv[1], sys.argv[2]
    p = PALETTES[name]
    if out_dir != '-':
        write_library_pictures(name, p, out_dir)
    if len(sys.argv) > 3:
        files = sys.argv[3]
        os.makedirs(files, exist_ok=True)
        write_bmp(os.path.join(files, 'Login.bmp'), login_picture(p, 344, 245), 32)
        write_bmp(os.path.join(files, 'About.bmp'), login_picture(p, 360, 240, about=True), 32)
        write_bmp(os.path.join(files, 'VedioBack.bmp'), video_back(p, 176, 144))
        write_bmp(os.path.join(files, 'Logo.bmp'), logo(p, 160, 56))
    if len(sys.argv) > 4:
        # the player's backgrounds: "skins\VedioBack.bmp" and VedioBack2-4.bmp beside Skin.ini, one per
        # skin index; this skin draws the ones named after the folder
        for k, pic in enumerate(sys.argv[5:]):
            write_bmp(os.path.join(sys.argv[4], pic), player_back(p, 320 - 40 * k, 200 - 20 * k))
    return 0


if __name__ == '__main__':
    sys.exit(main())
