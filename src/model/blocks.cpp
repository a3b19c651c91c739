// The shared blocks and their start values.
#include "model/blocks.hpp"

#include <cstddef>

namespace {
// Filled by position, so the values must follow the order of Clc's fields: lengths -1, angles 90,
// the rest 0.
constexpr Clc kClcAtStart{-1.0f, -1.0f, -1.0f, 90.0f, 90.0f, 90.0f, 0.0f,
                          0.0f,  0.0f,  0.0f,  0.0f,  0.0f,  0.0f};
}  // namespace

Par par{};
Cha cha{};
Clc clc = kClcAtStart;
Mx mx{};

void makeroom(int32_t count) {
  const auto slots = static_cast<size_t>(count) + 2;
  // The length of x stands for all the arrays, which therefore must be resized together; they
  // never shrink here.
  if (par.x.size() >= slots) return;
  for (PerAtom<float>* values : {&par.sof, &par.x, &par.y, &par.z, &par.uiso}) values->resize(slots);
  par.isfac.resize(slots);
  par.ifrag.resize(slots);
  cha.aname.resize(slots);
}

void initialblocks() {
  static const Par kParAtStart{};
  static const Cha kChaAtStart{};
  // Arrays that makeroom has grown return to kSlots elements.
  par = kParAtStart;
  cha = kChaAtStart;
  clc = kClcAtStart;
  mx = Mx{};
}
