// The stages of a run carried out inside this process, so that each can be timed alone: reading
// a result file into the blocks, sorting with either algorithm, writing the blocks out.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>

#include "model/blocks.hpp"

using Sorting = std::function<void()>;

// The fast sorting and the straightforward one, automatic start atoms, no listings.
void fastsort();
void referencesort();
// The fast sorting by a radius rule: every atom a carbon (0.76 Å) in part 0, which keeps the
// generated structures' bonds.
void rulesort();

// atominput and the conversion to Cartesian coordinates, as the program does them.
void readstructure(const std::filesystem::path& input);
// The conversion back and writeins.
void writestructure(const std::filesystem::path& output);

// Read, sort, write, with the console on memory and the pause answered.
void wholerun(const std::filesystem::path& input, const std::filesystem::path& output,
              const Sorting& sort);
// Read and write only.
void readandwrite(const std::filesystem::path& input, const std::filesystem::path& output);

// A copy of all four blocks.
class Snapshot {
 public:
  Snapshot();
  void restore() const;
  // True when positions 1..natom hold the same records as in `other`.
  bool sametable(const Snapshot& other) const;

 private:
  std::unique_ptr<Par> par_;
  std::unique_ptr<Cha> cha_;
  Clc clc_;
  Mx mx_;
};

// The sorting alone, on the table as it stands, console on memory.
void sortonly(const Sorting& sort);
