// The parent is looked for among the hydrogen's bonds only; the nearest wins, the lowest in
// the model's own order on a tie.
#include "order/hydrogenparents.hpp"

std::vector<int32_t> hydrogenparents(const OrderModel& model) {
  std::vector<int32_t> parent(model.atoms.size(), -1);
  for (size_t h = 0; h < model.atoms.size(); ++h) {
    const OrderAtom& hydrogen = model.atoms[h];
    if (!hydrogen.hydrogen) continue;
    float best = 0.0f;
    for (const int32_t b : model.bonds.partners(static_cast<int32_t>(h))) {
      const OrderAtom& other = model.atoms[static_cast<size_t>(b)];
      if (other.hydrogen || other.residue != hydrogen.residue) continue;
      const float d2 = squareddistance(hydrogen, other);
      if (parent[h] < 0 || d2 < best) {
        parent[h] = b;
        best = d2;
      }
    }
  }
  return parent;
}

