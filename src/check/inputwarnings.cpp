// Each kind of doubt is found on its own; the list reads down the file as the user fixes it.
#include "check/inputwarnings.hpp"

#include <algorithm>
#include <utility>

#include "check/cutshort.hpp"
#include "check/duplicatenames.hpp"
#include "check/faratoms.hpp"
#include "check/nameelements.hpp"
#include "check/unknownelements.hpp"

std::vector<Warning> inputwarnings(const KeepFile& file) {
  std::vector<Warning> warnings;
  if (auto cut = cutshortwarning(file)) warnings.push_back({0, std::move(*cut)});
  for (auto found : {unknownelementwarnings(file), duplicatenamewarnings(file), faratomwarnings(file),
                     nameelementwarnings(file)}) {
    warnings.insert(warnings.end(), std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
  }
  std::stable_sort(warnings.begin(), warnings.end(), [](const Warning& a, const Warning& b) { return a.line < b.line; });
  return warnings;
}
