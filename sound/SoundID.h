// The sound ids the game plays; the sound table holds one row for each.
#pragma once

namespace wf {

enum class SoundID : int {
  BGM_TITLE = 1,
  BGM_GAME = 2,
  SFX_BTN_CLICK = 100,
  SFX_KEY_CLICK = 101,
  SFX_BLOCK_SELECT = 200,
  SFX_BLOCK_UNSELECT = 201,
  SFX_BLOCK_IGNITION = 202,
  SFX_BLOCK_CRUSH = 203,
  SFX_BLOCK_CREATE = 204,
  SFX_BLOCK_LAND = 205,
  SFX_MISS = 206,  // a submitted word that matches no block
  SFX_LEVELUP = 220,
  SFX_SHUFFLE = 221,
  SFX_ITEM_BOOM = 230,
  SFX_ITEM_CLOCK = 231,
  SFX_ITEM_COLOR = 232,
  SFX_TROPHY = 240,  // a trophy won during play
};

}  // namespace wf
