#pragma once
// The sizes of a display's pools and of an area's grid, and the index that names nothing.

#include <cstdint>

constexpr int area_pool_size = 250;
constexpr int guio_pool_size = 1200;
// Allocation stops one short of each pool.
constexpr int areas_allocatable = area_pool_size - 1;
constexpr int guios_allocatable = guio_pool_size - 1;

constexpr int grid_limit = 30;  // columns and rows of an area's grid

constexpr int16_t no_object = -1;

// The screen's picture space.
constexpr int picture_width = 1280;
constexpr int picture_height = 800;
