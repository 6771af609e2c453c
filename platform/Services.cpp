/*
 * Implements static input, screen, camera, application, scene and template calls, mostly as thin
 * forwards to the engine. The camera conversions are plain arithmetic on the canvas constants and
 * hold no state: world space has its origin in the middle with y up, viewport space runs from 0 to
 * 1, and canvas space starts at the top left with y down.
 */
#include "Engine.h"
#include "Input.h"
#include "Scene.h"
#include "Screen.h"

namespace wf {

bool Input::BackKeyDown() { return Engine::Get()._backKeyDown; }
const std::string& Input::TextThisFrame() { return Engine::Get()._textThisFrame; }
const std::vector<PlatformEvent::Key>& Input::KeysThisFrame() { return Engine::Get()._keysThisFrame; }
float Input::WheelThisFrame() { return Engine::Get()._wheelThisFrame; }
bool Input::PointerHeld() { return Engine::Get()._pointerHeld; }
Vec2 Input::PointerPosition() { return Engine::Get()._pointerPos; }
Event<const std::string&>& Input::TextTyped() { return Engine::Get()._textTyped; }
Event<PlatformEvent::Key>& Input::KeyPressed() { return Engine::Get()._keyPressed; }
Button* Input::ButtonAt(Vec2 i_canvas) { return Engine::Exists() ? Engine::Get().ButtonAt(i_canvas) : nullptr; }

int Screen::Width() { return Engine::Get().GetBackend().ScreenWidth(); }
int Screen::Height() { return Engine::Get().GetBackend().ScreenHeight(); }
float Screen::Dpi() { return Engine::Get().GetBackend().Dpi(); }

// The origin maps to (0.5, 0.5) and the right and top edges to 1. Points off the canvas fall
// outside 0 to 1 unclamped, and z passes through.
Vec3 Camera::WorldToViewport(Vec3 i_world) {
  const float halfW = kCanvasWidth / kCanvasUnitsPerWorldUnit / 2, halfH = kCanvasHeight / kCanvasUnitsPerWorldUnit / 2;
  return {(i_world.x + halfW) / (2 * halfW), (i_world.y + halfH) / (2 * halfH), i_world.z};
}
// Inverse of WorldToViewport: (1, 1) gives half the width and half the height.
Vec3 Camera::ViewportToWorld(Vec3 i_vp) {
  const float w = kCanvasWidth / kCanvasUnitsPerWorldUnit, h = kCanvasHeight / kCanvasUnitsPerWorldUnit;
  return {i_vp.x * w - w / 2, i_vp.y * h - h / 2, i_vp.z};
}
// The sign of y turns since canvas y grows downwards, and z is dropped: the world origin lands in
// the middle of the canvas.
Vec2 Camera::WorldToCanvas(Vec3 i_world) {
  return {i_world.x * kCanvasUnitsPerWorldUnit + kCanvasWidth / 2, kCanvasHeight / 2 - i_world.y * kCanvasUnitsPerWorldUnit};
}
// Canvas (0, 0) gives minus half the world width and plus half its height. A round trip through
// the canvas loses depth.
Vec3 Camera::CanvasToWorld(Vec2 i_canvas) {
  return {(i_canvas.x - kCanvasWidth / 2) / kCanvasUnitsPerWorldUnit, (kCanvasHeight / 2 - i_canvas.y) / kCanvasUnitsPerWorldUnit, 0};
}

std::string Application::Version() { return Engine::Get().Options().version; }
bool Application::IsHeadless() { return Engine::Get().GetBackend().IsHeadless(); }
void Application::Quit() { Engine::Get().RequestQuit(); }

void SceneManager::Register(std::string i_name, Builder i_builder) { Engine::Get().RegisterScene(std::move(i_name), std::move(i_builder)); }
bool SceneManager::Has(std::string_view i_name) { return Engine::Get().HasScene(i_name); }
void SceneManager::LoadScene(std::string_view i_name) { Engine::Get().QueueScene(i_name); }
const std::string& SceneManager::ActiveScene() { return Engine::Get().ActiveScene(); }
std::vector<std::string> SceneManager::Names() { return Engine::Get().SceneNames(); }
std::vector<GameObject*> SceneManager::RootObjects() { return Engine::Get().Roots(); }
int SceneManager::LoadCount() { return Engine::Exists() ? Engine::Get().SceneLoads() : 0; }

void Templates::Register(std::string i_name, Builder i_builder) { Engine::Get().RegisterTemplate(std::move(i_name), std::move(i_builder)); }
bool Templates::Has(std::string_view i_name) { return Engine::Get().HasTemplate(i_name); }

GameObject* Instantiate(const Template& i_template, GameObject* i_parent) {
  return Engine::Get().InstantiateTemplate(i_template._name, i_parent);
}

// The position goes along as an extra pointer, an argument the overload above leaves at its
// default.
GameObject* Instantiate(const Template& i_template, Vec3 i_worldPosition, GameObject* i_parent) {
  return Engine::Get().InstantiateTemplate(i_template._name, i_parent, &i_worldPosition);
}

}  // namespace wf
