// Checking a picture with svgcheck.py: python3's XML parser, the marks counted, the panels
// measured, rendered to a PNG by rsvg-convert.
#pragma once

#include <map>
#include <string>

#include "support/runprogram.hpp"

struct SvgCheck {
  int status = -1;                           // 0 checked, 1 no XML, 2 rsvg-convert failed
  std::map<std::string, std::string> found;  // "atoms" -> "51", "inked" -> "0.074", ...
  std::string report;                        // the script's whole output

  int count(const std::string& what) const;  // -1 when the script did not say
  double share(const std::string& what) const;
};

// Checks the file `name` in the scratch folder; the PNG is written beside it.
SvgCheck checksvg(const Scratch& scratch, const std::string& name);
