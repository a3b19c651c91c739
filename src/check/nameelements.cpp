// Symbols and names compare upper-cased; gemmi's table tells which letters name an element.
#include "check/nameelements.hpp"

#include <gemmi/elem.hpp>

#include <cstddef>
#include <string>
#include <string_view>

namespace {

// Deuterium is hydrogen for naming: D1 of type H and H1 of type D are both sound.
gemmi::El asnamed(gemmi::El element) { return element == gemmi::El::D ? gemmi::El::H : element; }

// The element of exactly these letters, X when they name none.
gemmi::El elementof(std::string_view letters) {
  const gemmi::El found = gemmi::find_element(std::string(letters).c_str());
  return found != gemmi::El::X && std::string_view(gemmi::element_uppercase_name(found)) == letters ? found : gemmi::El::X;
}

bool isletter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The element that the longest symbol at the start of `key` (upper-cased) names, X for none.
gemmi::El namedelement(std::string_view key) {
  if (key.size() >= 2 && isletter(key[1])) {
    if (const gemmi::El two = elementof(key.substr(0, 2)); two != gemmi::El::X) return two;
  }
  return key.empty() || !isletter(key[0]) ? gemmi::El::X : elementof(key.substr(0, 1));
}

bool startswith(std::string_view key, gemmi::El element) {
  const std::string_view symbol = gemmi::element_uppercase_name(element);
  if (key.substr(0, symbol.size()) == symbol) return true;
  return asnamed(element) == gemmi::El::H && !key.empty() && (key[0] == 'H' || key[0] == 'D');
}

}  // namespace

std::vector<Warning> nameelementwarnings(const KeepFile& file) {
  std::vector<gemmi::El> types;  // by SFAC number from 1
  for (const std::string& label : file.elements) types.push_back(gemmi::Element(label).elem);
  std::vector<Warning> warnings;
  for (const KeepAtom& atom : file.atoms) {
    if (atom.qpeak || atom.sfac < 1 || atom.sfac > static_cast<int32_t>(types.size())) continue;
    const std::string& label = file.elements[static_cast<size_t>(atom.sfac - 1)];
    const gemmi::El type = types[static_cast<size_t>(atom.sfac - 1)];
    if (type == gemmi::El::X || startswith(atom.key, type)) continue;
    const gemmi::El named = namedelement(atom.key);
    if (named == gemmi::El::X || asnamed(named) == asnamed(type)) continue;
    warnings.push_back({atom.line + 1, "atom " + atom.name + ": its name reads as " + gemmi::element_name(named) +
                                           ", but its SFAC type is " + label + " (SFAC number " +
                                           std::to_string(atom.sfac) + ")"});
  }
  return warnings;
}
