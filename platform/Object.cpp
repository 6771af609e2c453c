#include "Object.h"

namespace wf {

std::vector<Registry::Entry>& Registry::Entries() {
  static std::vector<Entry> entries(1);  // slot 0 is never used
  return entries;
}

std::vector<std::uint32_t>& Registry::FreeSlots() {
  static std::vector<std::uint32_t> slots;
  return slots;
}

Object::Object() {
  auto& entries = Registry::Entries();
  auto& free = Registry::FreeSlots();
  if (!free.empty()) {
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
  auto& e = Registry::Entries()[_slot];
  e.object = nullptr;
  if (++e.generation == 0) e.generation = 1;  // 0 means "none" in a reference
  Registry::FreeSlots().push_back(_slot);
}

Object* Registry::Resolve(std::uint32_t i_slot, std::uint32_t i_generation) {
  const auto& entries = Entries();
  if (i_slot == 0 || i_slot >= entries.size()) return nullptr;
  const Entry& e = entries[i_slot];
  return e.generation == i_generation ? e.object : nullptr;
}

std::size_t Registry::LiveCount() {
  std::size_t n = 0;
  for (const auto& e : Entries())
    if (e.object) ++n;
  return n;
}

}  // namespace wf
