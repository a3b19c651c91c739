// The same look-up as the bond radii: a label gemmi reads as no element gets its stand-in
// radius, so the atoms' bonds are guesses.
#include "check/unknownelements.hpp"

#include <gemmi/elem.hpp>

#include <cstddef>
#include <string>

std::vector<Warning> unknownelementwarnings(const KeepFile& file) {
  std::vector<int32_t> users(file.elements.size() + 1, 0);
  for (const KeepAtom& atom : file.atoms) {
    if (!atom.qpeak && atom.sfac >= 1 && atom.sfac < static_cast<int32_t>(users.size())) ++users[static_cast<size_t>(atom.sfac)];
  }
  std::vector<Warning> warnings;
  for (size_t sfac = 1; sfac < users.size(); ++sfac) {
    const std::string& label = file.elements[sfac - 1];
    const int32_t count = users[sfac];
    if (count == 0 || gemmi::Element(label) != gemmi::El::X) continue;
    warnings.push_back({file.elementlines[sfac - 1] + 1,
                        "SFAC entry " + std::to_string(sfac) + " (" + label + ") names no element: " +
                            (count == 1 ? std::string("its atom has no covalent radius, so its bonds are")
                                        : "its " + std::to_string(count) + " atoms have no covalent radius, so their bonds are") +
                            " judged with a stand-in radius"});
  }
  return warnings;
}
