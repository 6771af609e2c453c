/*
 * Holds two flags that let a title draw its warning at most once after each SetSavesNotKept call.
 */
#include "app/scenes/SavesNotKept.h"

#include "platform/UiBuild.h"

namespace wf {
namespace {

bool g_isNotKept = false;
bool g_isSaid = false;

constexpr float kLineY = 591;  // between the tagline and the start button's frame
constexpr Color kWarning = Color::Hex(0xffb74d);

}  // namespace

void SetSavesNotKept(bool i_notKept) {
  g_isNotKept = i_notKept;
  g_isSaid = false;
}

void AddSavesNotKeptLine(GameObject* i_canvas) {
  // A null canvas returns before the flag is set, so it does not use up the one showing.
  if (!g_isNotKept || g_isSaid || !i_canvas) return;
  g_isSaid = true;
  ui::MakeText("TextSavesNotKept", i_canvas, ui::FromTopLeft(360, kLineY), {680, 30}, "Progress will not be kept in this browser",
               22, kWarning);
}

}  // namespace wf
