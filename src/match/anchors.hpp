// The few input atoms whose images fix how a matching lies in space, and every way the graph
// lets them go.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "match/matchproblem.hpp"
#include "match/nearestcompletion.hpp"

// Up to three atoms, bonded in a row or around one: the first of the smallest class (the
// most connected of those), then partners alike, preferring one off the line of the first two.
std::vector<int32_t> anchoratoms(const MatchProblem& problem);

// Each way of giving the anchors distinct ref atoms of their classes that keeps their bonds,
// the first anchor's image ascending and so on.
std::vector<std::vector<Anchor>> anchorimages(const MatchProblem& problem, std::span<const int32_t> anchors);
