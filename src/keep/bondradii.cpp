// Radii from gemmi's element table, looked up once per SFAC entry rather than per atom.
#include "keep/bondradii.hpp"

#include <gemmi/elem.hpp>

#include <vector>

namespace {

// By SFAC number from 1; element 0 stands for a number outside the SFAC list.
std::vector<float> radiusbysfac(const KeepFile& file) {
  std::vector<float> radii{gemmi::Element(gemmi::El::X).covalent_r()};
  for (const std::string& symbol : file.elements) radii.push_back(gemmi::Element(symbol).covalent_r());
  return radii;
}

}  // namespace

BondRule bondradii(const KeepFile& file, std::span<const int32_t> sorted) {
  const std::vector<float> radii = radiusbysfac(file);
  BondRule rule;
  rule.radius.assign(sorted.size() + 1, 0.0f);
  rule.part.assign(sorted.size() + 1, 0);
  for (size_t p = 0; p < sorted.size(); ++p) {
    const KeepAtom& atom = file.atoms[static_cast<size_t>(sorted[p])];
    const bool known = atom.sfac >= 1 && atom.sfac < static_cast<int32_t>(radii.size());
    rule.radius[p + 1] = radii[known ? static_cast<size_t>(atom.sfac) : 0];
    rule.part[p + 1] = atom.part;
  }
  return rule;
}
