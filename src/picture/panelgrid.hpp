// The panels of a picture and their places: a grid no wider than a page, with more and
// narrower columns for a structure of many fragments.
#pragma once

#include <cstdint>
#include <vector>

#include "model/structure.hpp"
#include "picture/bonding.hpp"
#include "picture/fragmentpanel.hpp"
#include "picture/panellayout.hpp"

// The panels stand in rows no wider than this (px), about a page.
inline constexpr float kPageWidth = 1200.0f;
// Between panels, and between the rows.
inline constexpr float kPanelGap = 14.0f;

struct PanelGrid {
  std::vector<Panel> panels;  // by fragment
  Layout layout;              // no wider than kPageWidth
};

// Fragments of more than `mostlabelled` atoms get a simplified panel.
PanelGrid panelgrid(const SortedStructure& structure, const Bonding& bonding, int32_t mostlabelled);
