// A list that one thread appends to while others read the elements it has
// already handed over: appending never moves an element, so a reader needs
// no lock, only to learn the size through something that orders memory (an
// atomic count stored after the append, a mutex).
#ifndef SWATCHER_BASE_GROWING_LIST_H_
#define SWATCHER_BASE_GROWING_LIST_H_

#include <array>
#include <bit>
#include <cstddef>
#include <memory>
#include <utility>

template <typename T>
class GrowingList {
 public:
  GrowingList() = default;
  GrowingList(const GrowingList&) = delete;
  GrowingList& operator=(const GrowingList&) = delete;

  // Only the appending thread may call these two.
  void push_back(T value) {
    const Place place = placeOf(size_);
    if (!blocks_[place.block]) blocks_[place.block].reset(new T[kFirstBlock << place.block]);
    blocks_[place.block][place.offset] = std::move(value);
    ++size_;
  }
  std::size_t size() const { return size_; }

  T& operator[](std::size_t k) {
    const Place place = placeOf(k);
    return blocks_[place.block][place.offset];
  }
  const T& operator[](std::size_t k) const {
    const Place place = placeOf(k);
    return blocks_[place.block][place.offset];
  }

 private:
  // Block b holds kFirstBlock << b elements, each block twice the one before.
  static constexpr std::size_t kFirstBlock = 256;
  static constexpr std::size_t kBlocks = 48;

  struct Place {
    std::size_t block;
    std::size_t offset;
  };
  static Place placeOf(std::size_t k) {
    const std::size_t q = k / kFirstBlock + 1;
    // q is at least 1; "| 1" keeps its width and tells the checker so.
    const std::size_t block = static_cast<std::size_t>(std::bit_width(q | 1)) - 1;
    return {block, k - kFirstBlock * ((std::size_t{1} << block) - 1)};
  }

  std::array<std::unique_ptr<T[]>, kBlocks> blocks_;
  std::size_t size_ = 0;
};

#endif  // SWATCHER_BASE_GROWING_LIST_H_
