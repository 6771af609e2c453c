// The draw items' vertex and index lists: kept in place while short, on the heap past that, and
// alike either way to whoever reads, copies, moves or compares them.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/InlineVector.h"

namespace wf {
namespace {

using Small = InlineVector<int, 4>;

std::vector<int> Values(const Small& i_v) { return {i_v.begin(), i_v.end()}; }

TEST(InlineVector, ContentsSurviveGrowingPastThePlaceKeptAndBeingCopiedMovedOrInsertedInto) {
  for (const std::size_t count : {0u, 3u, 4u, 5u, 40u}) {
    SCOPED_TRACE(count);
    Small v;
    std::vector<int> want;
    for (std::size_t i = 0; i < count; ++i) {
      v.push_back(static_cast<int>(i * 7));
      want.push_back(static_cast<int>(i * 7));
    }
    EXPECT_EQ(Values(v), want);
    EXPECT_GE(v.capacity(), count);

    const Small copy = v;
    EXPECT_EQ(Values(copy), want);
    EXPECT_TRUE(copy == v);
    Small moved = std::move(v);
    EXPECT_EQ(Values(moved), want);
    EXPECT_TRUE(v.empty());
    v = moved;  // a moved-from vector takes values again
    EXPECT_EQ(Values(v), want);

    moved.insert(moved.begin(), {-1, -2});
    moved.insert(moved.end(), {-3});
    std::vector<int> inserted{-1, -2};
    inserted.insert(inserted.end(), want.begin(), want.end());
    inserted.push_back(-3);
    EXPECT_EQ(Values(moved), inserted);
    EXPECT_FALSE(moved == v);
  }
}

TEST(InlineVector, AValueOfItsOwnPushedAtFullCapacityIsCopiedBeforeTheContentsMove) {
  Small v{1, 2, 3, 4};
  v.push_back(v[0]);
  v.push_back(v.back());
  EXPECT_EQ(Values(v), (std::vector<int>{1, 2, 3, 4, 1, 1}));
}

TEST(InlineVector, ClearedContentsKeepTheHeapBlockAndCompareByValueOnly) {
  Small v{1, 2, 3, 4, 5, 6};
  const std::size_t grown = v.capacity();
  v.clear();
  EXPECT_TRUE(v.empty());
  EXPECT_EQ(v.capacity(), grown);
  v.assign({9, 8});
  // Where the values lie (the heap here, in place there) is no difference.
  EXPECT_TRUE(v == (Small{9, 8}));
  EXPECT_FALSE(v == (Small{9, 7}));
  EXPECT_FALSE(v == (Small{9}));
}

}  // namespace
}  // namespace wf
