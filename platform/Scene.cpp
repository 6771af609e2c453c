/*
 * Forwards scene and template calls to the running engine, which holds the registered builders and
 * the open scene. A name has to be registered before it can be loaded or instantiated. LoadScene
 * queues its request, while Instantiate hands back the new root at once.
 */
#include "Scene.h"

#include "Engine.h"

namespace wf {

void SceneManager::Register(std::string i_name, Builder i_builder) {
  Engine::Get().RegisterScene(std::move(i_name), std::move(i_builder));
}
bool SceneManager::Has(std::string_view i_name) { return Engine::Get().HasScene(i_name); }
void SceneManager::LoadScene(std::string_view i_name) { Engine::Get().QueueScene(i_name); }
const std::string& SceneManager::ActiveScene() { return Engine::Get().ActiveScene(); }
std::vector<std::string> SceneManager::Names() { return Engine::Get().SceneNames(); }
std::vector<GameObject*> SceneManager::RootObjects() { return Engine::Get().Roots(); }
// Asks Exists() first, so the count can be read before an engine starts or after it ends.
int SceneManager::LoadCount() { return Engine::Exists() ? Engine::Get().SceneLoads() : 0; }

void Templates::Register(std::string i_name, Builder i_builder) {
  Engine::Get().RegisterTemplate(std::move(i_name), std::move(i_builder));
}
bool Templates::Has(std::string_view i_name) { return Engine::Get().HasTemplate(i_name); }

GameObject* Instantiate(const Template& i_template, GameObject* i_parent) {
  return Engine::Get().InstantiateTemplate(i_template._name, i_parent);
}

GameObject* Instantiate(const Template& i_template, Vec3 i_worldPosition, GameObject* i_parent) {
  return Engine::Get().InstantiateTemplate(i_template._name, i_parent, &i_worldPosition);
}

}  // namespace wf
