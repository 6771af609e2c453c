// One coloured block on the board showing one word: it rests in a cell, falls cell by cell,
// shows selection and ignition, and when cleared plays its effect, fires its item and removes
// itself.
#pragma once

#include <vector>

#include <array>
#include <string>

#include "board/BlockColor.h"
#include "core/ChainStep.h"
#include "core/WordInfo.h"
#include "platform/Component.h"
#include "platform/Scene.h"
#include "platform/Widgets.h"

namespace wf {

class Cell;

class WordBlock : public Component {
 public:
  Ref<RectTransform> _rtRoot;
  Ref<GameObject> _trBack;
  Ref<Cell> _cell;
  Ref<Cell> _targetCell;
  Ref<GameObject> _objTestButton;
  Ref<GameObject> _objSelect;
  bool _isSelected = false;
  bool _isIgnition = false;
  bool _isDieStart = false;
  bool _isDie = false;
  WordRef _word;
  BlockColor _color = BlockColor::None;
  Ref<GameObject> _objEffTwinkle;
  Vec3 _vecScale = Vec3::One();
  float _speed = 0;
  int _connectCount = 0;
  ItemType _itemType = ItemType::None;
  Ref<Image> _imageBack;
  Ref<Image> _imageSelect;
  Ref<Text> _textWord;
  Ref<Text> _outlineWord;  // the word's outline; its colour marks ignition
  Ref<Image> _imageItem;
  // The look-ahead mark: what typing this block's word would do to the chain.
  Ref<Image> _imageMark;
  std::array<std::string, 4> _sprMark;  // start, link, ignite, break
  std::array<Color, 4> _colorMark;
  Template _prefEffDie;
  Template _prefEffSelect;

  void Start() override;

  void SetWord(WordRef i_word);
  void SetColor(BlockColor i_color);
  void SetItem(ItemType i_itemType);
  void Select();
  void UnSelect();
  void Ignition();
  void ResetStatus();
  void Die(float i_delay);
  WordBlock* IsConnected(const std::vector<Ref<WordBlock>>& i_listMatch) const;
  int Process(float i_deltaTime);
  bool IsMoving() const { return static_cast<bool>(_targetCell); }
  void CreateEffect(const Template& i_prefEffect);
  void CreateSelectEffect() { CreateEffect(_prefEffSelect); }
  void CreateDieEffect() { CreateEffect(_prefEffDie); }
  void OnClickTestSelect();
  // Shows what submitting this block's word would do (None hides the mark); a word typed whole
  // is marked more strongly than one the line only begins.
  void ShowMark(ChainStep i_step, bool i_isExact);
  ChainStep MarkStep() const { return _markStep; }
  bool IsMarkExact() const { return _isMarkExact; }
  BlockColor BackColor() const { return _color; }
  // The block's on-screen position, world units.
  Vec3 Position() const { return gameObject()->Position(); }

  float CurScale() const { return _curScale; }
  float CurScaleY() const { return _curScaleY; }
  float TargetScale() const { return _targetScale; }

 private:
  void ExecDie();
  void UseItem();
  void KillCellBlock(int i_x, int i_y, float i_delay);

  ChainStep _markStep = ChainStep::None;
  bool _isMarkExact = false;
  float _curScale = 1;
  float _curScaleY = 1;
  float _targetScale = 1;
};

}  // namespace wf
