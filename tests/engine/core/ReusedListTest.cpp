// Lists kept from frame to frame: a lease gives the storage back, a lease taken while another is out
// gets storage of its own, and the short stable sort keeps equal items in their order.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/ReusedList.h"

namespace {

using engine::ReusedList;

TEST(ReusedListTest, ALeaseGivesItsStorageBackEmptied) {
  ReusedList<int> list;
  const int* storage = nullptr;
  {
    auto lease = list.Take();
    for (int i = 0; i < 100; ++i) lease->push_back(i);
    storage = lease->data();
  }
  auto again = list.Take();
  EXPECT_TRUE(again->empty());
  EXPECT_GE(again->capacity(), 100u);
  EXPECT_EQ(again->data(), storage) << "the same storage, not a new one";
}

TEST(ReusedListTest, ALeaseTakenWhileAnotherIsOutHasStorageOfItsOwn) {
  ReusedList<int> list;
  {
    auto outer = list.Take();
    outer->assign({1, 2, 3});
    {
      // A pass run again from inside itself: neither may see or spoil the other's items.
      auto inner = list.Take();
      EXPECT_TRUE(inner->empty());
      inner->assign(50, 7);
      EXPECT_NE(inner->data(), outer->data());
    }
    EXPECT_EQ(*outer, (std::vector<int>{1, 2, 3}));
  }
  // Both given back, the larger storage stays.
  EXPECT_GE(list.Take()->capacity(), 50u);
}

TEST(ReusedListTest, TheShortSortKeepsEqualItemsInTheirOrder) {
  using Item = std::pair<int, char>;  // sorted by the number; the letter tells the original order
  const std::vector<std::vector<Item>> cases = {
      {},
      {{1, 'a'}},
      {{1, 'a'}, {1, 'b'}, {1, 'c'}},
      {{3, 'a'}, {2, 'b'}, {1, 'c'}},
      {{2, 'a'}, {1, 'b'}, {2, 'c'}, {1, 'd'}, {0, 'e'}, {2, 'f'}},
  };
  auto byNumber = [](const Item& x, const Item& y) { return x.first < y.first; };
  for (const auto& items : cases) {
    std::vector<Item> sorted = items, expected = items;
    engine::StableSortShort(sorted.begin(), sorted.end(), byNumber);
    std::stable_sort(expected.begin(), expected.end(), byNumber);
    EXPECT_EQ(sorted, expected);
  }
}

}  // namespace
