// The picture of a sorted structure: a standalone SVG document, each fragment in a panel of
// its own in written order, so that an order can be checked by looking at it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "model/structure.hpp"

struct PictureOptions {
  std::string title;           // above the panels, e.g. the input's name
  int32_t mostlabelled = 500;  // larger fragments are drawn simplified, without labels
};

// The same record and options always give the same bytes.
std::string drawpicture(const SortedStructure& structure, const PictureOptions& options = {});

// The same text handed to `sink` in pieces of some tens of kilobytes, for writing a large
// picture without holding it whole.
void drawpicture(const SortedStructure& structure, const PictureOptions& options,
                 const std::function<void(std::string_view)>& sink);
