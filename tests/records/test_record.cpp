// Resetting a record: a large record comes back zero with its member defaults, a large one
// without defaults comes back zero in place, the bytes around either stay as they were, and a
// reset after a run that wrote it is as fresh as the first.
// Fixed-width texts set from their own view and compared with an empty one.
#include <gtest/gtest.h>

#include <cstring>
#include <type_traits>

#include "records/record.h"

namespace {

// A record larger than recordZeroPagesMin with member defaults, texts and plain arrays.
struct BigRecord {
  int nItem = 7;
  zx::Text<4> name[20000 + 1];
  float x[60000 + 1];
  int last;
  int tail = -3;
};
static_assert(sizeof(BigRecord) >= zx::recordZeroPagesMin);

// The record between neighbours, starting off a page boundary so that it has partial pages
// at both ends.
struct alignas(4096) Neighbours {
  char before[40];
  BigRecord r;
  char after[40];
};
Neighbours store;

// A record larger than recordZeroPagesMin without member defaults: zeroed in place.
struct BigPlainRecord {
  int n;
  float x[40000 + 1];
  int last;
};
static_assert(std::is_trivially_default_constructible_v<BigPlainRecord>);
static_assert(sizeof(BigPlainRecord) >= zx::recordZeroPagesMin);
struct alignas(4096) PlainNeighbours {
  char before[24];
  BigPlainRecord r;
  char after[24];
};
PlainNeighbours plainStore;

// The compiler may have read or changed any byte of p: the stores before it are made, the reads
// after it load what memory holds, whatever the compiler knows of the object's lifetime.
void memoryBarrier(void* p) { __asm__ volatile("" : : "r"(p) : "memory"); }

void expectFresh(const BigRecord& r) {
  EXPECT_EQ(r.nItem, 7);
  EXPECT_EQ(r.tail, -3);
  EXPECT_EQ(r.last, 0);
  int nonBlank = 0, nonZero = 0;
  for (const auto& t : r.name) nonBlank += !(t == "");
  for (float v : r.x) nonZero += v != 0.0f;
  EXPECT_EQ(nonBlank, 0);
  EXPECT_EQ(nonZero, 0);
}

TEST(RecordReset, LargeRecordComesBackFreshAndLeavesItsNeighbours) {
  std::memset(store.before, 'b', sizeof store.before);
  std::memset(store.after, 'a', sizeof store.after);
  BigRecord& r = store.r;
  zx::resetRecord(r);
  memoryBarrier(&store);
  expectFresh(r);
  for (int round = 1; round <= 2; ++round) {  // a second run in the same process
    r.nItem = 0;
    r.name[0] = "N1";
    r.name[20000] = "CA";
    for (int i = 0; i <= 60000; i += 997) r.x[i] = 1.5f;
    r.x[60000] = 2.0f;
    r.last = 11;
    r.tail = 12;
    memoryBarrier(&store);
    zx::resetRecord(r);
    memoryBarrier(&store);
    expectFresh(r);
  }
  for (char c : store.before) EXPECT_EQ(c, 'b');
  for (char c : store.after) EXPECT_EQ(c, 'a');
}

TEST(RecordReset, LargeRecordWithoutDefaultsComesBackZeroInPlace) {
  std::memset(plainStore.before, 'b', sizeof plainStore.before);
  std::memset(plainStore.after, 'a', sizeof plainStore.after);
  BigPlainRecord& r = plainStore.r;
  for (int round = 1; round <= 2; ++round) {
    r.n = 5;
    for (int i = 0; i <= 40000; i += 331) r.x[i] = -1.0f;
    r.x[40000] = 3.0f;
    r.last = 9;
    memoryBarrier(&plainStore);
    zx::resetRecord(r);
    memoryBarrier(&plainStore);
    int nonZero = 0;
    for (float v : r.x) nonZero += v != 0.0f;
    EXPECT_EQ(nonZero, 0);
    EXPECT_EQ(r.n, 0);
    EXPECT_EQ(r.last, 0);
  }
  for (char c : plainStore.before) EXPECT_EQ(c, 'b');
  for (char c : plainStore.after) EXPECT_EQ(c, 'a');
}

TEST(RecordReset, ZeroStorageClearsExactlyTheRangeGiven) {
  // Ranges inside one page, across one boundary and over whole pages, at odd offsets.
  const size_t cases[][2] = {{5, 100}, {4000, 200}, {13, 3 * 4096 + 7}, {0, 4 * 4096}};
  for (const auto& c : cases) {
    alignas(4096) static char buf[6 * 4096];
    std::memset(buf, 'x', sizeof buf);
    zx::zeroRecordStorage(buf + c[0], c[1]);
    size_t wrong = 0;
    for (size_t k = 0; k < sizeof buf; ++k)
      wrong += buf[k] != ((k >= c[0] && k < c[0] + c[1]) ? '\0' : 'x');
    EXPECT_EQ(wrong, 0u) << "offset " << c[0] << ", length " << c[1];
  }
}

TEST(RecordText, SetFromItsOwnViewAndComparedWithAnEmptyOne) {
  zx::Text<8> t("ABCDEFGH");
  t = t.view();  // the whole text onto itself
  EXPECT_EQ(t, "ABCDEFGH");
  t = t.view().substr(2, 4);  // overlapping, shifted to the front
  EXPECT_EQ(t, "CDEF");
  t = t.view().substr(1);
  EXPECT_EQ(t.view(), "DEF     ");
  const std::string_view none;  // no data at all
  EXPECT_FALSE(t == none);
  EXPECT_TRUE(zx::Text<4>() == none);
  t = none;
  EXPECT_TRUE(t.isBlank());
}

}  // namespace
