// The shared blocks and their start values.
#include "model/blocks.hpp"

namespace {
constexpr Clc kClcAtStart{-1.0f, -1.0f, -1.0f, 90.0f, 90.0f, 90.0f, 0.0f,
                          0.0f,  0.0f,  0.0f,  0.0f,  0.0f,  0.0f};
}  // namespace

Par par{};
Cha cha{};
Clc clc = kClcAtStart;
Mx mx{};

void initialblocks() {
  static const Par kParAtStart{};
  static const Cha kChaAtStart{};
  par = kParAtStart;
  cha = kChaAtStart;
  clc = kClcAtStart;
  mx = Mx{};
}
