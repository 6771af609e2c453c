// Multicast callback lists: handlers run in the order they were added; raising an event that
// has no handler does nothing. A handler may be tied to an owner object and is skipped once
// that owner has been destroyed.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "Object.h"

namespace wf {

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  std::uint64_t Add(Handler i_handler) { return AddFor(nullptr, std::move(i_handler)); }
  std::uint64_t AddFor(Object* i_owner, Handler i_handler) {
    Entry e;
    e.id = _nextId++;
    e.handler = std::move(i_handler);
    if (i_owner) {
      e.owned = true;
      e.owner = Ref<Object>(i_owner);
    }
    _handlers.push_back(std::move(e));
    return _handlers.back().id;
  }
  void Remove(std::uint64_t i_id) {
    for (auto it = _handlers.begin(); it != _handlers.end(); ++it)
      if (it->id == i_id) {
        _handlers.erase(it);
        return;
      }
  }
  void Clear() { _handlers.clear(); }
  std::size_t Count() const { return _handlers.size(); }

  // Handlers added while raising wait for the next raise.
  void Raise(Args... i_args) const {
    const auto snapshot = _handlers;
    for (const auto& e : snapshot) {
      if (e.owned && !e.owner) continue;
      e.handler(i_args...);
    }
  }

 private:
  struct Entry {
    std::uint64_t id = 0;
    Handler handler;
    bool owned = false;
    Ref<Object> owner;
  };
  std::vector<Entry> _handlers;
  std::uint64_t _nextId = 1;
};

}  // namespace wf
