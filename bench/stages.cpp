// In-process stages, connected to files and memory the way the program connects its units.
#include "stages.hpp"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "input/atominput.hpp"
#include "model/orthogonal.hpp"
#include "output/writeins.hpp"
#include "records/units.hpp"
#include "sort/consolequestions.hpp"
#include "sort/sortfrag.hpp"
#include "support/console.hpp"
#include "support/referencesort.hpp"

namespace {

// Only the pause reads an answer when atoms are not listed and start atoms are automatic.
constexpr const char* kPauseAnswer = "\n";

// Unit `unit` on the file while `body` runs, as the program's own connection would be.
void withunit(int32_t unit, const std::filesystem::path& path, const char* mode,
              const std::function<void()>& body) {
  std::FILE* file = std::fopen(path.c_str(), mode);
  if (file == nullptr) throw std::runtime_error("cannot open " + path.string());
  io::attach(unit, file, path.filename().string());
  body();
  // Detaching comes before the close, so the unit is not left holding a stream that has already
  // been closed.
  io::attach(unit, nullptr, "");
  std::fclose(file);
}

}  // namespace

void fastsort() { sortfrag(0, 0); }

void rulesort() {
  constexpr float kCarbonRadius = 0.76f;
  // The rule outlives the call and is rebuilt only when the atom count changes, so repeated sorts
  // of one table do not pay for filling it again. Atoms count from 1, so 20 atoms need 21 slots.
  static BondRule rule;
  const auto slots = static_cast<size_t>(par.natom) + 1;
  if (rule.radius.size() != slots) rule = {std::vector<float>(slots, kCarbonRadius), std::vector<int32_t>(slots, 0)};
  sortfrag(0, 0, consolequestions(), rule);
}
void referencesort() { referencesortfrag(0, 0); }

void readstructure(const std::filesystem::path& input) {
  initialblocks();
  clc.wavelength = 1.5418f;
  cha.header.clear();
  withunit(1, input, "r", [] { atominput(kNoAtomLimit); });
  // This has to follow the reading, which sets natom; slot 0 is skipped because atoms start at 1.
  std::fill_n(par.ifrag.begin() + 1, par.natom, 0);
  orthogonal(1);
}

void writestructure(const std::filesystem::path& output) {
  // The conversion works on the shared blocks, so they must hold Cartesian coordinates on entry,
  // as readstructure leaves them.
  orthogonal(2);
  withunit(2, output, "w", writeins);
}

void wholerun(const std::filesystem::path& input, const std::filesystem::path& output,
              const Sorting& sort) {
  const ScriptedConsole console(kPauseAnswer);
  readstructure(input);
  sort();
  writestructure(output);
}

void readandwrite(const std::filesystem::path& input, const std::filesystem::path& output) {
  const ScriptedConsole console(kPauseAnswer);
  readstructure(input);
  writestructure(output);
}

void sortonly(const Sorting& sort) {
  // The scripted console has to live until the sort returns, since the pause takes its answer from
  // it.
  const ScriptedConsole console(kPauseAnswer);
  sort();
}

Snapshot::Snapshot()
    : par_(std::make_unique<Par>(par)), cha_(std::make_unique<Cha>(cha)), clc_(clc), mx_(mx) {}

// Copies out of the snapshot without changing it, so one snapshot can reset the blocks before each
// of several sorts.
void Snapshot::restore() const {
  par = *par_;
  cha = *cha_;
  clc = clc_;
  mx = mx_;
}

bool Snapshot::sametable(const Snapshot& other) const {
  const auto n = static_cast<size_t>(par_->natom) + 1;
  const auto same = [n](const auto& a, const auto& b) {
    // Bytes are compared, not values: 0.0 and -0.0 differ, while NaNs with equal bits match.
    return std::memcmp(a.data(), b.data(), n * sizeof a[0]) == 0;
  };
  const Par& p = *par_;
  const Par& q = *other.par_;
  // The counts are compared first, so n, taken from this snapshot, fits both tables by the time
  // the arrays are compared.
  return p.natom == q.natom && same(p.sof, q.sof) && same(p.x, q.x) && same(p.y, q.y) &&
         same(p.z, q.z) && same(p.uiso, q.uiso) && same(p.isfac, q.isfac) &&
         same(p.ifrag, q.ifrag) && same(cha_->aname, other.cha_->aname);
}
