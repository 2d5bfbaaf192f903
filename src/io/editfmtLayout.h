// The layouts of the formatted reader and writer: a layout in edit notation parsed once into
// descriptors (and cached), and the one walk of a layout over a list of items that both use.
// The walk handles groups, repeat counts, nX, literals, '/' and the reversion to the last
// top-level group; what a descriptor does with its value is the caller's (its sink's).
#pragma once
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zx {

// One descriptor of a parsed layout. Groups are '(' ... ')' with their repeat count; the
// outermost parentheses are node 0 and the last node.
struct Node {
  char t;       // 'A','I','F','L','X','/','S' (literal), '(' or ')'
  int rep = 1;  // repeat count
  int w = 0;    // width (0: A without width)
  int d = 0;    // decimals of F
  std::string lit;
};

struct Layout {
  std::vector<Node> nodes;
  int revert = 0;  // '(' of the last top-level group, or 0
};

// The parsed layout (parsed on first use); an invalid layout is an I/O-layer error.
const Layout& layoutOf(std::string_view s);

// Walks the scalar values of a list of items (arrays expanded).
template <class Item>
struct Cursor {
  std::span<const Item> items;
  size_t i = 0;
  long e = 0;
  bool done() const { return i >= items.size(); }
  void next() {
    if (++e >= items[i].n || !(items[i].kind == Item::IntArr || items[i].kind == Item::RealArr)) {
      ++i;
      e = 0;
    }
  }
  void skipEmpty() {
    while (i < items.size() && (items[i].kind == Item::IntArr || items[i].kind == Item::RealArr) &&
           items[i].n == 0)
      ++i;
  }
};

// Walks layout `L` over `items`, calling on `sink`:
//   sink.data(nd, item, e)  a data descriptor (A, I, F, L) takes the next value (element e of
//                           an array item);
//   sink.skip(n)            nX;
//   sink.literal(text)      a quoted literal;
//   sink.newRecord()        '/' (once per repeat), and the end of the layout while items are
//                           left and the pass took at least one, before the walk reverts;
//   sink.end()              last: the items ran out at a data descriptor, or the layout ended
//                           with none left (or none taken in the pass).
template <class Item, class Sink>
void walkLayout(const Layout& L, std::span<const Item> items, Sink& sink) {
  Cursor<Item> cur{items};
  cur.skipEmpty();
  std::vector<std::pair<int, int>> stack;  // open index, repeats left
  int pc = 0;
  const int last = int(L.nodes.size()) - 1;
  bool consumed = false;
  while (true) {
    ++pc;
    const Node& nd = L.nodes[size_t(pc)];
    if (nd.t == '(') {
      stack.push_back({pc, nd.rep});
    } else if (nd.t == ')') {
      if (pc == last) {
        if (cur.done() || !consumed) {
          sink.end();
          return;
        }
        sink.newRecord();
        consumed = false;
        pc = L.revert;
        if (pc != 0) stack.push_back({pc, L.nodes[size_t(pc)].rep});
      } else if (--stack.back().second > 0) {
        pc = stack.back().first;
      } else {
        stack.pop_back();
      }
    } else if (nd.t == 'X') {
      sink.skip(size_t(nd.rep));
    } else if (nd.t == '/') {
      for (int r = 0; r < nd.rep; ++r) sink.newRecord();
    } else if (nd.t == 'S') {
      sink.literal(nd.lit);
    } else {
      for (int r = 0; r < nd.rep; ++r) {
        if (cur.done()) {
          sink.end();
          return;
        }
        sink.data(nd, cur.items[cur.i], cur.e);
        cur.next();
        cur.skipEmpty();
        consumed = true;
      }
    }
  }
}

}  // namespace zx
