// Test tables in the shared blocks.
#include "support/table.hpp"

#include <algorithm>

// Fills the shared blocks par and cha with a small atom table and reads names and fragment numbers
// back from them. Positions there count from 1, and natom, set here, bounds both readers.
void loadtable(const std::vector<TestAtom>& atoms) {
  initialblocks();
  cha.header.clear();
  par.natom = static_cast<int32_t>(atoms.size());
  for (size_t i = 0; i < atoms.size(); ++i) {
    const size_t p = i + 1;
    cha.aname[p] = nameof(atoms[i].name);
    par.x[p] = atoms[i].x;
    par.y[p] = atoms[i].y;
    par.z[p] = atoms[i].z;
    par.sof[p] = 1.0f;
    par.uiso[p] = 0.05f;
    par.isfac[p] = 1;
  }
}

std::vector<TestAtom> chain(const std::string& prefix, int n, float x0, float y0, float z0) {
  std::vector<TestAtom> atoms;
  for (int i = 0; i < n; ++i) {
    // From x0 = 0, three atoms stand at x = 0, 1.5 and 3.
    atoms.push_back({prefix + std::to_string(i + 1), x0 + 1.5f * static_cast<float>(i), y0, z0});
  }
  return atoms;
}

Name nameof(const std::string& text) {
  Name name{};
  name.fill(' ');
  // Longer text is cut to the name's fixed size; shorter text keeps the blanks behind it.
  std::copy_n(text.begin(), std::min(name.size(), text.size()), name.begin());
  return name;
}

std::vector<std::string> tablenames() {
  std::vector<std::string> names;
  for (int32_t p = 1; p <= par.natom; ++p) {
    const Name& name = cha.aname[static_cast<size_t>(p)];
    std::string text(name.begin(), name.end());
    // For an all-blank name npos + 1 wraps to 0, so the whole text is erased.
    text.erase(text.find_last_not_of(' ') + 1);
    names.push_back(text);
  }
  return names;
}

std::vector<int32_t> tablefragments() {
  return {par.ifrag.begin() + 1, par.ifrag.begin() + 1 + par.natom};
}
