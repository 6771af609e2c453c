#include "app/scenes/BannerTipsBuild.h"

#include <array>

#include "platform/Scene.h"
#include "platform/UiBuild.h"
#include "platform/services/LocalAdNetwork.h"
#include "screens/UIBannerTips.h"

namespace wf {
namespace {

// Each fits the strip's width at a readable size.
constexpr std::array<const char*, 10> kTips{
    "An empty Enter clears an ignited chain at once", "Three touching blocks of one colour ignite a chain",
    "Blocks that touch at a corner chain too",        "Every block past the third adds a combo bonus",
    "An area blast clears the blocks around it",      "A colour blast clears every block of its colour",
    "A time bonus adds seconds to the clock",         "Each level adds time and opens a wider board",
    "The mark in a block's corner tells its colour",  "Backspace fixes a slip before you press Enter",
};

constexpr float kStripHeight = LocalAdNetwork::kBannerHeight;
constexpr float kMarkWidth = 64;  // the "TIP" mark at the strip's left
// Under the banner (an ad that loads covers the strip) and over every screen, as the banner is.
constexpr int kSortingOrder = LocalAdNetwork::kBannerSortingOrder - 1;

}  // namespace

void EnsureBannerTips() {
  if (FindObjectOfType<UIBannerTips>()) return;
  GameObject* root = ui::MakeCanvas("BannerTips", kSortingOrder);
  root->DontDestroyOnLoad();
  GameObject* strip = ui::MakeImage("TipStrip", root, ui::FromTopLeft(kCanvasWidth / 2, kStripHeight / 2),
                                    {kCanvasWidth, kStripHeight}, Color::Hex(0x0f1320), "Pictures/white")
                          ->gameObject();
  ui::MakeImage("TipRule", strip, {0, -kStripHeight / 2 + 1, 0}, {kCanvasWidth, 2}, Color::Hex(0x2a3248), "Pictures/white");
  ui::MakeText("TextBannerTipMark", strip, {-kCanvasWidth / 2 + 12 + kMarkWidth / 2, 0, 0}, {kMarkWidth, kStripHeight}, "TIP", 20,
               Color::Hex(0xffd54f));
  // Right of the mark, clear of the network's own mark at the far right.
  const float left = 12 + kMarkWidth + 8, right = 56;
  Text* tip = ui::MakeText("TextBannerTip", strip, {-kCanvasWidth / 2 + left + (kCanvasWidth - left - right) / 2, 0, 0},
                           {kCanvasWidth - left - right, kStripHeight}, "", 24, Color::Hex(0xc9d1e3), TextAnchor::MiddleLeft);
  tip->_bestFit = true;
  tip->_minSize = 16;
  auto* tips = root->AddComponent<UIBannerTips>();
  tips->_textBannerTip = tip;
  tips->_listTip.assign(kTips.begin(), kTips.end());
}

}  // namespace wf
