/*
 * Sorts the indices of the given rectangles from the top, then peels off one row at a time behind
 * the topmost index not yet placed.
 */
#include "platform/focus_order.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace platform {

namespace {

// Non-numbers would make the sorts below ask a question with no answer.
float number(float v) { return std::isnan(v) ? 0.0f : v; }

Rect sane(const Rect& r) { return {number(r.x), number(r.y), number(r.w), number(r.h)}; }

}  // namespace

std::vector<std::size_t> readingOrder(const std::vector<Rect>& given) {
  std::vector<Rect> rects;
  rects.reserve(given.size());
  for (const Rect& r : given) rects.push_back(sane(r));
  std::vector<std::size_t> byTop(rects.size());
  std::iota(byTop.begin(), byTop.end(), std::size_t{0});
  std::stable_sort(byTop.begin(), byTop.end(), [&](std::size_t a, std::size_t b) {
    if (rects[a].y != rects[b].y) return rects[a].y < rects[b].y;
    return rects[a].x < rects[b].x;
  });
  std::vector<bool> placed(rects.size(), false);
  std::vector<std::size_t> order;
  order.reserve(rects.size());
  std::vector<std::size_t> row;
  for (std::size_t leader : byTop) {
    if (placed[leader]) continue;
    const float bottom = rects[leader].y + rects[leader].h;
    row.clear();
    for (std::size_t i : byTop) {
      if (placed[i]) continue;
      const float middle = rects[i].y + rects[i].h * 0.5f;
      // The leader is named outright because with no height its middle equals its bottom, and it
      // would drop out of the answer. For a leader at y 10, 20 high, the bottom is 30: an equally
      // high key at y 14 (middle 24) joins, one at y 25 (middle 35) waits for a later row.
      if (i == leader || middle < bottom) row.push_back(i);
    }
    // Gathered from the top, so those as far left stay in their order down.
    std::stable_sort(row.begin(), row.end(), [&](std::size_t a, std::size_t b) { return rects[a].x < rects[b].x; });
    for (std::size_t i : row) {
      placed[i] = true;
      order.push_back(i);
    }
  }
  return order;
}

}  // namespace platform
