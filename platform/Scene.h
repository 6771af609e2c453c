// Scenes and templates. A scene is a named builder that creates its objects; loading one
// replaces the open scene at a safe point of the frame (objects marked to survive stay).
// A template is a named builder of an object tree; Instantiate makes a fresh copy.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "GameObject.h"

namespace wf {

class SceneManager {
 public:
  using Builder = std::function<void()>;
  static void Register(std::string i_name, Builder i_builder);
  static bool Has(std::string_view i_name);
  // Queues the load; it happens at the start of the next frame. Unknown names log and do nothing.
  static void LoadScene(std::string_view i_name);
  static const std::string& ActiveScene();
  static std::vector<std::string> Names();
  // The root objects of the open scene, survivors included, in drawing order.
  static std::vector<GameObject*> RootObjects();
  // How many scene loads this run has applied; 0 with no engine running.
  static int LoadCount();
};

// A reference to a template by name, as a scene object's field holds it; empty: none.
struct Template {
  std::string _name;
  Template() = default;
  Template(std::string i_name) : _name(std::move(i_name)) {}  // NOLINT
  Template(const char* i_name) : _name(i_name) {}             // NOLINT
  explicit operator bool() const { return !_name.empty(); }
};

class Templates {
 public:
  // The builder creates the tree under i_parent (none: a scene root) and answers its root.
  using Builder = std::function<GameObject*(GameObject* i_parent)>;
  static void Register(std::string i_name, Builder i_builder);
  static bool Has(std::string_view i_name);
};

// A fresh copy of a template: built, then Awake and OnEnable for each of its components.
// None (with one debug-log line) for an unknown template.
GameObject* Instantiate(const Template& i_template, GameObject* i_parent = nullptr);
GameObject* Instantiate(const Template& i_template, Vec3 i_worldPosition, GameObject* i_parent = nullptr);

// The first live, shown component of a type anywhere in the open scene (survivors included).
template <class T>
T* FindObjectOfType() {
  for (GameObject* root : SceneManager::RootObjects())
    if (T* t = root->GetComponentInChildren<T>()) return t;
  return nullptr;
}

}  // namespace wf
