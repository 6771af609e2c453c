// Every scene object and component is an Object registered in one registry. References to
// objects the holder does not own are Ref<T>: a slot and a generation, resolved on every use,
// so a reference to a destroyed object reads as none instead of dangling.
#pragma once

#include <cstdint>
#include <type_traits>
#include <vector>

namespace wf {

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  std::uint32_t Slot() const { return _slot; }
  std::uint32_t Generation() const { return _generation; }

 private:
  std::uint32_t _slot = 0;
  std::uint32_t _generation = 0;
};

// The registry of live objects. Slots are reused; each reuse bumps the slot's generation so
// old references no longer match. It lives for the whole process and is never reset, so a
// reference can never resolve to a newer object.
class Registry {
 public:
  // Answered inline: game code resolves references thousands of times a frame.
  static Object* Resolve(std::uint32_t i_slot, std::uint32_t i_generation) {
    if (i_slot >= _listEntry.size()) return nullptr;
    const Entry& e = _listEntry[i_slot];
    return e.generation == i_generation ? e.object : nullptr;
  }
  static std::size_t LiveCount();

 private:
  friend class Object;
  struct Entry {
    Object* object = nullptr;
    std::uint32_t generation = 1;
  };
  // Constant-initialised (empty until the first object), so they exist before any static
  // object's constructor runs and outlive every static object's destructor.
  static inline std::vector<Entry> _listEntry;
  static inline std::vector<std::uint32_t> _listFreeSlot;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* i_object) {  // NOLINT: implicit on purpose, a pointer becomes a safe reference
    if (i_object) {
      _slot = i_object->Slot();
      _generation = i_object->Generation();
    }
  }
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
  Ref(const Ref<U>& i_other) : Ref(i_other.Get()) {}

  T* Get() const {
    if (_generation == 0) return nullptr;
    return static_cast<T*>(Registry::Resolve(_slot, _generation));
  }
  T* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& o) const { return _slot == o._slot && _generation == o._generation; }
  bool operator==(const T* o) const { return Get() == o; }
  void Reset() { _slot = _generation = 0; }

 private:
  std::uint32_t _slot = 0;
  std::uint32_t _generation = 0;  // 0: none
};

}  // namespace wf
