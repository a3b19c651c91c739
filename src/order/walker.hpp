// The depth-first walk over one fragment's atoms other than hydrogen: rings in sequence, each
// branch finished before the next, end atoms beside the atom they hang on, disorder sites and
// held groups whole.
#pragma once

#include <cstdint>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

#include "order/disorder.hpp"
#include "order/model.hpp"
#include "order/ties.hpp"
#include "sort/branches.hpp"
#include "sort/rings.hpp"

class Walker {
 public:
  // `groups`: atoms other than hydrogen that instructions hold in a fixed order, each group in
  // it; `ties`: what settles the choices the rules leave open, before names do; `counterparts`:
  // by atom of a group, the atom an instruction pairs it with (or -1).
  Walker(const OrderModel& model, const DisorderSites& sites, const std::vector<std::vector<int32_t>>& groups,
         const TieBreaks& ties, const std::vector<int32_t>& counterparts = {});

  bool visited(int32_t a) const { return visited_[static_cast<size_t>(a)] != 0; }
  // By bond (as the model's graph holds them): the size of the branch behind it, kNoBranch on a ring.
  const std::vector<int32_t>& branches() const { return branch_; }
  // Which fragment each atom belongs to: a group is written whole only within one.
  void setfragments(const std::vector<std::vector<int32_t>>& fragments);
  // The atoms other than hydrogen of start's fragment not walked yet, in walk order.
  std::vector<int32_t> walk(int32_t start);

 private:
  // The choices at one atom, `from`, best first: steps[taken, end) of the stack's steps are
  // left, each an atom to go on to.
  struct Frame {
    int32_t begin = 0, taken = 0, end = 0;
    int32_t from = -1;
  };
  // Frames stand on one another, so their steps do too: one array holds them all.
  struct Stack {
    std::vector<int32_t> steps;
    std::vector<Frame> frames;
  };
  struct Pending {
    int32_t on = 0, end = 0, block = -1;  // an end atom waiting for the ring of `on` to close
  };

  const OrderAtom& atom(int32_t a) const { return model_.atoms[static_cast<size_t>(a)]; }
  void depthfirst(int32_t start, int32_t from, int32_t block);
  void enter(int32_t a, int32_t from, int32_t block, Stack& stack);
  // Pushes the frame of c's unvisited neighbours, best first.
  void choices(int32_t c, int32_t p, int32_t block, Stack& stack);
  void prefetch(int32_t a) const;
  void ringsat(int32_t c, int32_t p, int32_t pp);
  struct AtomRing;
  int32_t behind(const AtomRing& seen, int32_t c, bool forward) const;
  int32_t heavybonds(int32_t a) const { return ranking_[static_cast<size_t>(a)].heavybonds; }
  int32_t element(int32_t a) const { return ranking_[static_cast<size_t>(a)].element; }
  uint64_t colour(int32_t a) const { return ranking_[static_cast<size_t>(a)].colour; }
  int32_t place(int32_t a) const { return ranking_[static_cast<size_t>(a)].place; }
  void emit(int32_t a, int32_t from);
  void endatoms(int32_t a, int32_t block);
  bool onring(int32_t a, int32_t ring) const;
  void ringsclosed(int32_t a, int32_t block);
  bool walked(int32_t ring) const;  // all its atoms
  void release(int32_t ring, int32_t block);
  void visitsite(int32_t site, int32_t reached, int32_t from, Stack& stack);
  void matchorder(size_t begin, size_t end, size_t first, size_t last);
  // Whether order_[first, last) is held in a fixed order by instructions.
  bool heldstretch(const std::pair<size_t, size_t>& part) const;
  void matchheld(const std::vector<std::pair<size_t, size_t>>& parts);
  void visitgroup(int32_t group, int32_t reached, int32_t from, int32_t block, Stack& stack);
  void goonfrom(size_t first, int32_t from, int32_t block, Stack& stack);
  int32_t entry(const std::vector<int32_t>& block, int32_t reached, int32_t from) const;

  const OrderModel& model_;
  const DisorderSites& sites_;
  const std::vector<std::vector<int32_t>>& groups_;
  size_t count_;
  std::vector<uint8_t> visited_, siteemitted_, groupemitted_;
  // What a choice reads of each neighbour, side by side: one look-up each, not one per array.
  struct Ranking {
    int32_t heavybonds = 0;  // partners other than hydrogen
    int32_t element = 0;
    uint64_t colour = 0;
    int32_t place = -1;
  };
  std::vector<Ranking> ranking_;
  std::vector<uint8_t> open_;  // by atom: other than hydrogen and not walked yet
  std::vector<int32_t> inblock_;
  std::vector<int32_t> came_;     // by atom: the atom the walk came from
  std::vector<int32_t> groupof_;  // by atom: its group, -1
  std::vector<int32_t> counterparts_;  // by atom: the atom an instruction pairs it with
  std::vector<int32_t> fragmentof_;
  std::unique_ptr<SmallRings> rings_;
  // A ring as one of its atoms sees it: the walk reads these at every atom, side by side, and
  // looks the ring itself up only to go on round one of more than three atoms.
  struct AtomRing {
    int32_t ring = 0, size = 0;
    int32_t before = 0, after = 0;  // the atom's neighbours round the ring
  };
  std::vector<int32_t> ringstart_{0};
  std::vector<AtomRing> ringsofatom_;  // by atom from ringstart_: the rings it lies on
  std::vector<int32_t> branch_;
  std::vector<Pending> pending_;
  std::vector<int32_t> ends_;  // scratch of endatoms()
  // Scratch of choices(), by atom: the smallest ring that holds the bond to it from the atom
  // chosen from, and that goes on round the ring the walk is on to it (kNoBranch: none).
  struct RingSizes {
    int32_t onbond = kNoBranch, around = kNoBranch, goeson = kNoBranch;
  };
  std::vector<RingSizes> ringsizes_;
  // A neighbour with what ranks it, two numbers to a word: ring going on, ring going round;
  // smallest ring on the bond, branch; bonds, heavier element; its colour, its place among copies;
  // then the atom itself.
  struct Choice {
    uint64_t ring = 0, bond = 0, atomrank = 0, colour = 0;
    int32_t place = -1, atom = 0;
    bool operator<(const Choice& other) const {
      return std::tie(ring, bond, atomrank, colour, place, atom) <
             std::tie(other.ring, other.bond, other.atomrank, other.colour, other.place, other.atom);
    }
  };
  std::vector<Choice> keyed_;
  std::vector<int32_t> order_;
};
