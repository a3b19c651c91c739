// gemmi reads fractions only, so decimals become multiples of 1/24 first; numbers are kept short
// so that its integer arithmetic cannot overflow. An operator must be a crystallographic one
// (rotation entries -1, 0, 1 and determinant +-1) for the images and their inverses to be exact.
#include "symmetry/symmetryops.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <string>
#include <unordered_set>

#include "model/inputerror.hpp"

namespace {

constexpr int32_t kDen = gemmi::Op::DEN;
// A decimal may miss the nearest multiple of 1/24 by this much of 1/24 (0.33 for 1/3).
constexpr double kFractionSlack = 0.1;
constexpr size_t kLongestInteger = 4;
// How far an operator may change the cell's metric, relative to its largest length squared.
constexpr double kMetricSlack = 1.0e-3;

[[noreturn]] void unreadable(std::string_view text, int32_t line, const std::string& why) {
  throw InputError(line, "SYMM " + std::string(text) + " is no symmetry operation: " + why);
}

bool numberchar(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0 || c == '.'; }

// A decimal as "k/24"; a whole number as it stands.
std::string asfraction(std::string_view number, std::string_view text, int32_t line) {
  const size_t points = static_cast<size_t>(std::count(number.begin(), number.end(), '.'));
  if (points == 0) {
    if (number.size() > kLongestInteger) unreadable(text, line, "number " + std::string(number) + " too long");
    return std::string(number);
  }
  if (points > 1 || number.size() == 1) unreadable(text, line, "cannot read " + std::string(number));
  const double value = std::strtod(std::string(number).c_str(), nullptr);
  const double steps = value * kDen;
  const double nearest = std::round(steps);
  if (std::fabs(steps - nearest) > kFractionSlack || nearest > 1000.0) {
    unreadable(text, line, std::string(number) + " is no multiple of 1/24");
  }
  return std::to_string(static_cast<int32_t>(nearest)) + "/" + std::to_string(kDen);
}

std::string withfractions(std::string_view text, int32_t line) {
  std::string out;
  for (size_t at = 0; at < text.size();) {
    if (!numberchar(text[at])) {
      out += text[at++];
      continue;
    }
    size_t end = at;
    while (end < text.size() && numberchar(text[end])) ++end;
    out += asfraction(text.substr(at, end - at), text, line);
    at = end;
  }
  return out;
}

bool crystallographic(const gemmi::Op& op) {
  for (const auto& row : op.rot) {
    for (const int entry : row) {
      if (entry != 0 && entry != kDen && entry != -kDen) return false;
    }
  }
  return std::abs(op.det_rot()) == kDen * kDen * kDen;
}

gemmi::Op inverted(const gemmi::Op& op) {
  return gemmi::Op{op.negated_rot(), {-op.tran[0], -op.tran[1], -op.tran[2]}}.wrap();
}

// Pure translations written as SYMM lines join the centring vectors: their sums are too.
void closecentring(std::vector<gemmi::Op::Tran>& vectors) {
  for (size_t i = 0; i < vectors.size(); ++i) {
    for (size_t j = 0; j <= i; ++j) {
      gemmi::Op::Tran sum{};
      for (size_t k = 0; k < 3; ++k) sum[k] = (vectors[i][k] + vectors[j][k]) % kDen;
      if (std::find(vectors.begin(), vectors.end(), sum) == vectors.end()) vectors.push_back(sum);
    }
  }
}

bool closed(const std::vector<gemmi::Op>& ops) {
  const std::unordered_set<gemmi::Op> all(ops.begin(), ops.end());
  for (const gemmi::Op& a : ops) {
    for (const gemmi::Op& b : ops) {
      if (all.count(a * b) == 0) return false;
    }
  }
  return true;
}

char centring(Lattice lattice) {
  constexpr std::array<char, 7> kCentrings{'P', 'I', 'R', 'F', 'A', 'B', 'C'};
  const int32_t n = std::abs(lattice.n);
  if (lattice.n == 0 || n > 7) {
    throw InputError(lattice.line, "LATT " + std::to_string(lattice.n) + " is no lattice type (1 to 7, or -1 to -7)");
  }
  return kCentrings[static_cast<size_t>(n - 1)];
}

}  // namespace

gemmi::Op symmop(std::string_view text, int32_t line) {
  gemmi::Op op;
  try {
    op = gemmi::parse_triplet(withfractions(text, line));
  } catch (const InputError&) {
    throw;
  } catch (const std::exception& fault) {
    unreadable(text, line, fault.what());
  }
  if (!crystallographic(op)) unreadable(text, line, "not a rotation of the lattice");
  return op.wrap();
}

bool fitscell(const gemmi::Op& op, const CellValues& cell) {
  if (!cellread(cell)) return true;
  const CellMatrix m = cellgeometry(cell).amat;
  // The metric G = M^T M, and the operator's R^T G R, in Å².
  using Matrix = std::array<std::array<double, 3>, 3>;
  Matrix g{}, r{};
  for (size_t i = 0; i < 3; ++i) {
    for (size_t j = 0; j < 3; ++j) {
      for (size_t k = 0; k < 3; ++k) g[i][j] += static_cast<double>(m[k][i]) * m[k][j];
      r[i][j] = op.rot[i][j] / static_cast<double>(kDen);
    }
  }
  double largest = 0.0;
  for (size_t i = 0; i < 3; ++i) largest = std::max(largest, g[i][i]);
  for (size_t i = 0; i < 3; ++i) {
    for (size_t j = 0; j < 3; ++j) {
      double moved = 0.0;
      for (size_t k = 0; k < 3; ++k) {
        for (size_t l = 0; l < 3; ++l) moved += r[k][i] * g[k][l] * r[l][j];
      }
      if (std::fabs(moved - g[i][j]) > kMetricSlack * largest) return false;
    }
  }
  return true;
}

gemmi::GroupOps groupops(std::span<const SymmText> symm, Lattice lattice) {
  const char type = centring(lattice);
  std::vector<gemmi::Op> generators{gemmi::Op::identity()};
  for (const SymmText& s : symm) generators.push_back(symmop(s.text, s.line));
  if (lattice.n > 0) {
    const size_t given = generators.size();
    for (size_t g = 0; g < given; ++g) generators.push_back(inverted(generators[g]));
  }
  std::vector<gemmi::Op> all;
  for (const gemmi::Op& op : generators) {
    for (const gemmi::Op::Tran& shift : gemmi::centring_vectors(type)) all.push_back(op.add_centering(shift));
  }
  gemmi::GroupOps group = gemmi::split_centering_vectors(all);
  closecentring(group.cen_ops);
  bool completed = true;
  try {
    group.add_missing_elements();
  } catch (const std::exception&) {
    completed = false;
  }
  // gemmi completes the rotations; translations that do not match up leave no group.
  if (!completed || !closed(alloperations(group))) {
    throw InputError(symm.empty() ? lattice.line : symm.front().line, "the SYMM and LATT lines make no space group");
  }
  return group;
}

std::vector<gemmi::Op> alloperations(const gemmi::GroupOps& group) {
  std::vector<gemmi::Op> all;
  for (const gemmi::Op op : group) {
    if (std::find(all.begin(), all.end(), op) == all.end()) all.push_back(op);
  }
  return all;
}
