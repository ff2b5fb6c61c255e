#pragma once
// The four scalable fonts: loaded whole into memory at start-up, checked by the outline-font
// rasterizer, and kept until the process ends. The editor draws all its text with the bitmap
// fonts; these are what other programs on the framework draw large text with.

// Loads "symbol.ttf", "small.t2k", "medium.t2k" and "large.t2k" from the BF_DATA folder. On the
// first that cannot be read or that the rasterizer refuses, reports which and returns false.
bool load_outline_fonts();
