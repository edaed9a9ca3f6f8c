#pragma once
// The record of grid files and saved grids.

#include <cstdint>
#include <vector>

// A two-dimensional array indexed [x, y] with the second index running
// fastest, the layout the grid streams store.
template <class T>
class Array2D {
 public:
  Array2D() = default;
  Array2D(std::int32_t extentX, std::int32_t extentY) { resize(extentX, extentY); }

  // Every entry 0; negative extents count as 0.
  void resize(std::int32_t extentX, std::int32_t extentY) {
    extentX_ = extentX > 0 ? extentX : 0;
    extentY_ = extentY > 0 ? extentY : 0;
    data_.assign(static_cast<std::size_t>(extentX_) * static_cast<std::size_t>(extentY_), T{});
  }

  std::int32_t extentX() const { return extentX_; }
  std::int32_t extentY() const { return extentY_; }
  bool contains(std::int32_t x, std::int32_t y) const { return x >= 0 && y >= 0 && x < extentX_ && y < extentY_; }

  // Callers stay inside the extents.
  T& at(std::int32_t x, std::int32_t y) { return data_[index(x, y)]; }
  const T& at(std::int32_t x, std::int32_t y) const { return data_[index(x, y)]; }

  // The entries in stream order: [x, y] is the (x × extentY + y)-th.
  const std::vector<T>& data() const { return data_; }
  std::vector<T>& data() { return data_; }

  friend bool operator==(const Array2D& a, const Array2D& b) {
    return a.extentX_ == b.extentX_ && a.extentY_ == b.extentY_ && a.data_ == b.data_;
  }

 private:
  std::size_t index(std::int32_t x, std::int32_t y) const {
    return static_cast<std::size_t>(x) * static_cast<std::size_t>(extentY_) + static_cast<std::size_t>(y);
  }

  std::int32_t extentX_ = 0;
  std::int32_t extentY_ = 0;
  std::vector<T> data_;
};

class BinaryGrid {
 public:
  std::int32_t sizeX = 0;  // playable columns; readers fill cells with x < sizeX
  std::int32_t sizeY = 0;
  float duration = 0;      // seconds on the grid timer when saved
  float bestDuration = 0;  // 0 while never finished
  bool finished = false;
  std::int32_t level = 0;
  std::int32_t gridNumber = 0;
  Array2D<std::uint8_t> laGrilleValeurs;
  Array2D<std::uint8_t> laGrilleRang;
  Array2D<std::uint16_t> laGrilleSuppositions;
  Array2D<std::uint8_t> laGrilleSolution;

  // The four arrays with extents [sizeX, sizeY], every entry 0; the scalar
  // members stay as they are.
  void init(int sizeX, int sizeY);

  friend bool operator==(const BinaryGrid&, const BinaryGrid&) = default;
};
