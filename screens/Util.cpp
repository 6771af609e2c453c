/*
 * Stateless helpers for screen sizes, object trees, text parsing and coordinates.
 */
#include "screens/Util.h"

#include <charconv>

#include "platform/Camera.h"
#include "platform/Log.h"
#include "platform/Screen.h"
#include "platform/Widgets.h"

namespace wf {

float Util::GetADHeight() {
  const float dpi = Screen::Dpi();
  // 160 dpi is the density at which one unit is one pixel; an unknown density counts as that. At
  // 320 dpi a 1600 pixel screen is 800 units high, so the banner is 90 units, or 180 pixels.
  const float d = dpi > 0 ? dpi / 160.0f : 1.0f;
  const float h = static_cast<float>(Screen::Height()) / d;
  const float units = h > 720 ? 90.0f : (h > 400 ? 50.0f : 32.0f);
  return units * d;
}

void Util::DeleteAllChildren(GameObject* i_parent) {
  if (!i_parent) return;
  // The children are gathered first, so destroying them cannot disturb the walk by index.
  std::vector<GameObject*> children;
  children.reserve(i_parent->ChildCount());
  for (std::size_t i = 0; i < i_parent->ChildCount(); ++i) children.push_back(i_parent->Child(i));
  for (GameObject* child : children) child->Destroy();
}

std::optional<std::vector<std::int32_t>> Util::ParseStrToIntArray(const std::string& i_str, std::int32_t i_add) {
  if (i_str.empty()) return std::nullopt;
  std::vector<std::int32_t> out;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = i_str.find(',', start);
    const std::size_t end = comma == std::string::npos ? i_str.size() : comma;
    const char* first = i_str.data() + start;
    const char* last = i_str.data() + end;
    // A leading plus is a whole number too, as the usual integer parsers read it.
    if (first != last && *first == '+') ++first;
    std::int64_t value = 0;
    const auto r = std::from_chars(first, last, value);
    // Adding in 64 bits lets 2147483647 with an addend of 1 be refused instead of wrapping.
    const std::int64_t sum = value + i_add;
    // Parsing must end exactly at the piece's end, so "3x" and "3, 5" are refused, as is the empty
    // piece after a trailing comma.
    if (first == last || r.ec != std::errc() || r.ptr != last || sum < INT32_MIN || sum > INT32_MAX) {
      Debug::Log("ParseStrToIntArray : not a list of whole numbers: " + i_str.substr(0, 64));
      return std::nullopt;
    }
    out.push_back(static_cast<std::int32_t>(sum));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return out;
}

Vec3 Util::WorldPosToCanvasPos(const GameObject* i_canvas, Vec3 i_position) {
  const Vec3 v = Camera::WorldToViewport(i_position);
  Vec2 size{0, 0};
  if (i_canvas)
    if (const auto* rt = i_canvas->GetComponent<RectTransform>()) size = rt->_size;
  // Viewport coordinates start at a corner, so half the size is taken off: 0.75 across a 1000 unit
  // canvas gives 250. Without a canvas size the result is the centre.
  return {v.x * size.x - size.x * 0.5f, v.y * size.y - size.y * 0.5f, 0};
}

}  // namespace wf
