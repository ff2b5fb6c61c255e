#pragma once
// A region held by one owner and freed with it.

#include <memory>

#include "framework/graphics/region.h"

struct RegionRelease {
  void operator()(REGION* region) const { free_region(region); }
};

using OwnedRegion = std::unique_ptr<REGION, RegionRelease>;
