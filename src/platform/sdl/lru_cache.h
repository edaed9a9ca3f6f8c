#pragma once
// A map that keeps its most recently used entries and drops the others once
// a count or a total cost is exceeded. Costs are whatever the owner budgets
// (pixels of a texture, for instance); entries hold their own resources, so
// dropping one frees it.

#include <cstddef>
#include <list>
#include <unordered_map>
#include <utility>

namespace platform {

template <class Key, class Value, class Hash = std::hash<Key>>
class LruCache {
 public:
  LruCache(std::size_t maxEntries, std::size_t maxCost) : maxEntries_(maxEntries), maxCost_(maxCost) {}

  // The entry, now the most recent, or nullptr.
  Value* find(const Key& key) {
    auto it = index_.find(key);
    if (it == index_.end()) return nullptr;
    order_.splice(order_.begin(), order_, it->second);
    return &it->second->value;
  }

  // Replaces any entry of that key. The new entry itself is kept even when
  // it alone is over the cost budget, so the caller can use it this frame.
  Value& insert(const Key& key, Value value, std::size_t cost = 1) {
    erase(key);
    order_.push_front(Node{key, std::move(value), cost});
    index_.emplace(key, order_.begin());
    cost_ += cost;
    trim();
    return order_.front().value;
  }

  void erase(const Key& key) {
    auto it = index_.find(key);
    if (it == index_.end()) return;
    cost_ -= it->second->cost;
    order_.erase(it->second);
    index_.erase(it);
  }

  void clear() {
    index_.clear();
    order_.clear();
    cost_ = 0;
  }

  std::size_t size() const { return index_.size(); }
  std::size_t cost() const { return cost_; }

 private:
  struct Node {
    Key key;
    Value value;
    std::size_t cost;
  };

  void trim() {
    while (order_.size() > 1 && (order_.size() > maxEntries_ || cost_ > maxCost_)) {
      Node& last = order_.back();
      cost_ -= last.cost;
      index_.erase(last.key);
      order_.pop_back();
    }
  }

  std::size_t maxEntries_;
  std::size_t maxCost_;
  std::size_t cost_ = 0;
  std::list<Node> order_;
  std::unordered_map<Key, typename std::list<Node>::iterator, Hash> index_;
};

}  // namespace platform
