// The walk keeps the first named start of each fragment and takes a hydrogen's parent in its
// place; the fragment's own start tells what was taken.
#include "keep/startfates.hpp"

#include <cstddef>
#include <map>

namespace {

// Compares each requested start with the atom its fragment was really sorted from and words a
// warning where they differ. Requests come as file atoms, while the walk counts in model atoms, so
// each is translated first and names are fetched by the way back. Requests are taken in the order
// given, since the first one in a fragment claims it.
const std::string& nameof(const KeepFile& file, const OrderModel& model, int32_t atom) {
  return file.atoms[static_cast<size_t>(model.atoms[static_cast<size_t>(atom)].fileatom)].name;
}

std::vector<int32_t> fragmentofatom(const OrderModel& model, const Walk& walk) {
  // Atoms that the walk put in no fragment stay at -1.
  std::vector<int32_t> fragment(model.atoms.size(), -1);
  for (size_t f = 0; f < walk.fragments.size(); ++f) {
    for (const int32_t a : walk.fragments[f].atoms) fragment[static_cast<size_t>(a)] = static_cast<int32_t>(f);
  }
  return fragment;
}

}  // namespace

std::vector<Warning> startfates(const KeepFile& file, const OrderModel& model, const Walk& walk,
                                const std::vector<NamedStart>& starts) {
  const std::vector<int32_t> fragmentof = fragmentofatom(model, walk);
  std::map<int32_t, std::string> claimed;  // fragment: the start named first in it
  std::vector<Warning> warnings;
  for (const NamedStart& start : starts) {
    const int32_t atom = model.indexof[static_cast<size_t>(start.fileatom)];
    const int32_t fragment = atom < 0 ? -1 : fragmentof[static_cast<size_t>(atom)];
    // A start outside the model or outside every fragment is passed over without a warning.
    if (fragment < 0) continue;
    const std::string& from = nameof(file, model, walk.fragments[static_cast<size_t>(fragment)].start);
    // `emplace` leaves an existing claim alone, so `first` holds the earlier name when `fresh` is
    // false. Even a hydrogen claims its fragment, so a later start there is reported as the
    // second.
    const auto [first, fresh] = claimed.emplace(fragment, start.name);
    if (!fresh) {
      warnings.push_back({0, "start atom " + start.name + " stands in the fragment of start atom " + first->second +
                                 ", named before it: the fragment is sorted from " + from});
    } else if (model.atoms[static_cast<size_t>(atom)].hydrogen) {
      warnings.push_back({0, "start atom " + start.name + " is a hydrogen, which starts no fragment: its fragment is sorted from " + from});
    } else if (walk.fragments[static_cast<size_t>(fragment)].start != atom) {
      warnings.push_back({0, "start atom " + start.name + ": its fragment is a network without carbon, written by element from " + from});
    }
  }
  return warnings;
}
