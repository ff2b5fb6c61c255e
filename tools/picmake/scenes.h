#pragma once
// The pictures that picmake draws, text-free: a floodlit football pitch, a menubar strip with its
// button slots, a club crest on parchment and a help page. Each fills whatever canvas it is
// given, scaled to its size. The variant shifts colours and stripes a little, so that many
// pictures of one scene still differ.

#include <string_view>
#include <vector>

#include "tools/picmake/canvas.h"

// Draws the scene called `name` over the whole canvas. False when there is no such scene.
bool draw_scene(std::string_view name, int variant, Canvas& canvas);

// The names of the scenes, in the order the usage text lists them.
std::vector<std::string_view> scene_names();
