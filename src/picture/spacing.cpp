// The points sorted along x: a search for the nearest one stops where x alone is farther.
#include "picture/spacing.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// Measures crowding among flat points without comparing every pair where x already separates them.
// Both public functions sort a copy of their points here first, and their searches stop early only
// because x never decreases along the result.
std::vector<Point> sortedalongx(std::span<const Point> points) {
  std::vector<Point> sorted(points.begin(), points.end());
  std::sort(sorted.begin(), sorted.end(),
            [](const Point& a, const Point& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  return sorted;
}

// Walks right and then left from i, keeping the best squared distance; once dx alone reaches it,
// points farther out cannot be nearer. Needs at least two points.
float nearest(const std::vector<Point>& sorted, size_t i) {
  float best = std::numeric_limits<float>::max();
  const auto consider = [&](size_t j) {
    const float dx = sorted[j].x - sorted[i].x, dy = sorted[j].y - sorted[i].y;
    if (dx * dx >= best) return false;
    best = std::min(best, dx * dx + dy * dy);
    return true;
  };
  for (size_t j = i + 1; j < sorted.size() && consider(j); ++j) {
  }
  for (size_t j = i; j > 0 && consider(j - 1); --j) {
  }
  return std::sqrt(best);
}

}  // namespace

float medianspacing(std::span<const Point> points) {
  if (points.size() < 2) return 0.0f;
  const std::vector<Point> sorted = sortedalongx(points);
  std::vector<float> distances(sorted.size());
  for (size_t i = 0; i < sorted.size(); ++i) distances[i] = nearest(sorted, i);
  // For an even count this is the upper of the two middle values: 1, 1, 2, 5 gives 2.
  const auto middle = distances.begin() + static_cast<std::ptrdiff_t>(distances.size() / 2);
  std::nth_element(distances.begin(), middle, distances.end());
  return *middle;
}

size_t closepairs(std::span<const Point> points, float distance) {
  const std::vector<Point> sorted = sortedalongx(points);
  const float limit = distance * distance;
  size_t count = 0;
  for (size_t i = 0; i < sorted.size(); ++i) {
    // Starting after i counts each pair once. Pairs exactly `distance` apart do not count.
    for (size_t j = i + 1; j < sorted.size() && sorted[j].x - sorted[i].x < distance; ++j) {
      const float dx = sorted[j].x - sorted[i].x, dy = sorted[j].y - sorted[i].y;
      if (dx * dx + dy * dy < limit) ++count;
    }
  }
  return count;
}
