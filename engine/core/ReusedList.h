// Lists rebuilt every frame without a heap allocation each frame.
//
// A ReusedList keeps a list's storage from one use to the next: Take() lends it out emptied, and the lease
// gives it back when it ends, so once the list has been as long as it gets, filling it again allocates
// nothing. Taken again while lent (a hook that runs the same pass again from inside it), it lends a
// storage of its own, so neither use sees the other's items.
#pragma once

#include <algorithm>
#include <utility>
#include <vector>

namespace engine {

template <class T>
class ReusedList {
 public:
  class Lease {
   public:
    explicit Lease(ReusedList& owner) : _owner(owner), _list(std::move(owner._kept)) { _list.clear(); }
    ~Lease() {
      _list.clear();
      if (_list.capacity() >= _owner._kept.capacity()) _owner._kept = std::move(_list);
    }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    std::vector<T>& operator*() { return _list; }
    std::vector<T>* operator->() { return &_list; }

   private:
    ReusedList& _owner;
    std::vector<T> _list;
  };

  ReusedList() = default;
  // A copy starts with storage of its own.
  ReusedList(const ReusedList&) {}
  ReusedList& operator=(const ReusedList&) { return *this; }

  Lease Take() { return Lease(*this); }

 private:
  std::vector<T> _kept;
};

// Sorts a short list (a few cameras or canvases) keeping the order of equal items, in place:
// std::stable_sort takes a buffer from the heap on every call.
template <class It, class Less>
void StableSortShort(It first, It last, Less less) {
  for (It i = first; i != last; ++i)
    for (It j = i; j != first && less(*j, *(j - 1)); --j) std::iter_swap(j, j - 1);
}

}  // namespace engine
