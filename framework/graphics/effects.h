#pragma once
// Effects over a rectangle of the back surface.

// Darkens every pixel to 60 % of its colour.
void darken_screen(int x1, int y1, int x2, int y2);

// Turns every pixel into the grey of its mean component.
void grey_scale_backbuffer(int x1, int y1, int x2, int y2);

// Copies the rectangle to the screen in |steps| + 1 frames: fading in from black when steps > 0,
// fading out to black when steps < 0. The back surface keeps the last frame.
void fade_to_front(int x1, int y1, int x2, int y2, int steps);
