/*
 * Gives each new object a registry slot and takes it back on destruction, so that references still
 * held stop resolving.
 */
#include "Object.h"

namespace wf {

Object::Object() {
  auto& entries = Registry::_listEntry;
  auto& free = Registry::_listFreeSlot;
  if (entries.empty()) entries.emplace_back();  // slot 0 is never used
  if (!free.empty()) {
    // The slot freed last is reused first; its generation was already raised when its former
    // object was destroyed.
    _slot = free.back();
    free.pop_back();
  } else {
    _slot = static_cast<std::uint32_t>(entries.size());
    entries.emplace_back();
  }
  entries[_slot].object = this;
  _generation = entries[_slot].generation;
}

Object::~Object() {
  auto& e = Registry::_listEntry[_slot];
  e.object = nullptr;
  if (++e.generation == 0) e.generation = 1;  // 0 means "none" in a reference
  Registry::_listFreeSlot.push_back(_slot);
}

std::size_t Registry::LiveCount() {
  std::size_t n = 0;
  for (const auto& e : _listEntry)
    if (e.object) ++n;
  return n;
}

}  // namespace wf
