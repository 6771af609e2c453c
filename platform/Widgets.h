// User-interface widgets: rectangles, text labels, images, sliders and buttons. A widget's
// rectangle is in its object's local units; under the canvas those are canvas units
// (the canvas object scales them to world units). Drawing order is tree order.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Component.h"
#include "Event.h"
#include "FontFace.h"
#include "Math.h"

namespace wf {

class RectTransform : public Component {
 public:
  Vec2 _size{100, 100};     // width and height
  Vec2 _pivot{0.5f, 0.5f};  // 0 … 1 inside the rectangle; the object's position sits there

  // The rectangle in local units, relative to the pivot (lower-left corner and size).
  Rect LocalRect() const { return {-_pivot.x * _size.x, -_pivot.y * _size.y, _size.x, _size.y}; }
  // Lower-left and upper-right corners relative to the parent's reference point, and the
  // position of the pivot there.
  Vec2 OffsetMin() const;
  Vec2 OffsetMax() const;
  Vec2 AnchoredPosition() const;
  void SetSize(Vec2 i_size) { _size = i_size; }
  // The four corners in canvas pixels (top-left, top-right, bottom-right, bottom-left).
  void CanvasCorners(Vec2 o_corners[4]) const;
  // The axis-aligned box the rectangle covers on the canvas (canvas pixels, y down), and its centre.
  Rect CanvasBounds() const;
  // The same with the object's world matrix already at hand (the draw list has it).
  void CanvasCorners(const Affine& i_world, Vec2 o_corners[4]) const;
  Rect CanvasBounds(const Affine& i_world) const;
  Vec2 CanvasCentre() const;
  // Whether a canvas point lies inside the rectangle as drawn.
  bool ContainsCanvasPoint(Vec2 i_canvas) const;
};

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

// One run of a label after its size markup is read.
struct TextRun {
  std::string text;
  int size = 0;
};

class Text : public Component {
 public:
  std::string _text;
  int _fontSize = 32;
  FontFace _font = FontFace::Bold;
  Color _color = Color::White();
  TextAnchor _alignment = TextAnchor::MiddleCenter;
  bool _outline = false;
  Color _outlineColor = Color::Black();
  float _outlineWidth = 2;
  bool _richText = true;         // reads <size=N> … </size>
  std::uint8_t _redrawRate = 0;  // the redraw-rate hint, as Image's
  bool _bestFit = false;         // shrinks the size (down to _minSize) until the widest line fits
  int _minSize = 10;
  // 2 (or more): with best fit, a one-line text that does not fit even at _minSize is broken in
  // two where the wider half is narrowest (at a space if it has one), at the largest size both
  // halves fit across and one above the other, so a long word keeps a readable size. Only a
  // line of one run (no size markup) is broken; it is never broken into more than two.
  int _maxLines = 1;
  // A one-line label wider than its rectangle shows its end: drawn from the rectangle's right
  // edge and cut at its left edge, so nothing shows outside the rectangle (an input field).
  bool _keepEndInView = false;

  void SetText(std::string i_text) { _text = std::move(i_text); }
  const std::string& GetText() const { return _text; }
  // The width the text needs on its widest line at its sizes, in local units.
  float PreferredWidth() const;
  float PreferredHeight() const;
  // The preferred width as long as it is at most i_bound; above it, some width above i_bound.
  // A plain line is measured from its end only as far as it takes to pass the bound, so a long
  // line costs no more than one that fills the bound.
  float PreferredWidthWithin(float i_bound) const;

  // The runs of one line, markup read: "a<size=20>b</size>" is "a" at _fontSize and "b" at 20.
  static std::vector<std::vector<TextRun>> Parse(const std::string& i_text, int i_baseSize, bool i_rich);
  // The width of a run at a size in a face, as every label is measured (0 without an engine).
  static float MeasureWidth(std::string_view i_text, int i_size, FontFace i_font);
  // The size actually used after best fit.
  int EffectiveSize() const;

  // How the label is drawn: the size after best fit and the lines (runs at their own sizes,
  // before the best-fit factor), broken as best fit broke them. cutAtLeft: the one line is
  // the end of a longer one that keeps its end in view; it is drawn right-aligned and clipped.
  struct Layout {
    int size = 0;
    std::vector<std::vector<TextRun>> lines;
    bool cutAtLeft = false;
  };
  Layout GetLayout() const;

 private:
  friend class DrawListBuilder;
  Layout Fit() const;

  // Where the draw list puts the label's runs, in local units, with what they were worked out
  // from: a label is measured again only when its text, sizes, font settings, alignment or
  // rectangle change, not every frame it is drawn.
  struct PlacedRun {
    std::string text;
    int size = 0;
    float x = 0, top = 0;  // the run's top-left corner
  };
  struct Placement {
    bool valid = false;
    const void* measurer = nullptr;  // the backend that measured
    std::string text;
    int fontSize = 0, minSize = 0, maxLines = 0;
    FontFace font = FontFace::Bold;
    bool rich = false, bestFit = false, keepEndInView = false, hasRect = false;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    Vec2 rectSize, rectPivot;
    std::vector<PlacedRun> runs;
    std::size_t runCount = 0;  // runs in use (the rest keep their storage)
    bool cutAtLeft = false;
  };
  mutable Placement _curPlacement;

  // The best fit is worked out again only when what it depends on changes.
  mutable Layout _curFit;
  mutable std::string _fitText;
  mutable Vec2 _fitBox{-1, -1};
  mutable int _fitFontSize = 0, _fitMinSize = 0, _fitMaxLines = 0;
  mutable FontFace _fitFont = FontFace::Bold;
  mutable bool _fitRich = false;
};

enum class FillMethod { None, Horizontal, Vertical, Radial360 };

class Image : public Component {
 public:
  enum class DrawMode { Normal, Flash };

  std::string _sprite;  // picture resource name; empty: a plain rectangle of _color
  Color _color = Color::White();
  FillMethod _fillMethod = FillMethod::None;
  float _fillAmount = 1;                  // 0 … 1, for a fill method
  bool _fillFromEnd = false;              // horizontal from the right, vertical from the top, radial anticlockwise
  float _slice = 0;                       // border in canvas units for a nine-slice picture (0: stretched)
  float _sliceSource = 0;                 // the border as a fraction of the picture (0: a quarter)
  bool _raycastTarget = false;            // catches pointer presses, so widgets under it see none
  DrawMode _drawMode = DrawMode::Normal;  // the look the hit flash swaps in
  // The redraw-rate hint: an animation of this picture that looks smooth enough at this many
  // steps a second (a light turning slowly behind a panel). When nothing else on screen changes, a
  // window shows it no more often (see FramePacer); it goes on changing every frame. 0: every frame.
  std::uint8_t _redrawRate = 0;

  void SetSprite(std::string i_name) { _sprite = std::move(i_name); }
  void SetFillAmount(float i_amount);
};

class Slider : public Component {
 public:
  float _minValue = 0;
  float _maxValue = 1;
  bool _wholeNumbers = false;
  bool _interactable = true;
  Ref<RectTransform> _fillRect;    // resized with the value (fills from the left)
  Ref<RectTransform> _handleRect;  // moved with the value
  Event<float> _onValueChanged;

  float Value() const { return _value; }
  float NormalizedValue() const;
  // Sets the value (clamped, rounded for whole numbers); raises the callback when it changed.
  void SetValue(float i_value);
  void SetValueWithoutNotify(float i_value);
  // A press or drag at a canvas point sets the value from the point's place along the slider.
  void DragTo(Vec2 i_canvas);
  void Start() override;

 private:
  void UpdateVisuals();
  float _value = 0;
};

class Button : public Component {
 public:
  bool _interactable = true;
  bool _navigable = true;  // reachable by the keyboard focus (Tab, arrows, Enter)
  bool _showsRing = true;  // false: the screen marks this button's focus its own way
  Event<> _onClick;
  Color _pressedTint{0.8f, 0.8f, 0.8f, 1};

  // Presses the button as a completed tap would.
  void Press();
  bool IsHeld() const { return _held; }
  void SetHeld(bool i_held);

 private:
  bool _held = false;
};

// A panel that holds the keyboard focus while it is shown: Tab and the arrows move only over
// the buttons inside the topmost shown scope (the last one in drawing order), so a dialog over
// a screen keeps the focus to itself. When a scope comes up, the focus goes to its default
// button (none set: its first navigable button), so Enter presses that at once.
class FocusScope : public Component {
 public:
  // Every scope alive is known to the focus (FocusNavigator), which then need not search the
  // whole tree for them each frame.
  FocusScope();
  ~FocusScope() override;
  FocusScope(const FocusScope&) = delete;
  FocusScope& operator=(const FocusScope&) = delete;

  Ref<Button> _defaultButton;
  bool _arrowsMoveFocus = true;  // false: the arrows belong to something else here (a list)
  // With the arrows moving the focus, false keeps Left and Right for the focused item (a
  // slider's row): only Up and Down move it.
  bool _sideArrowsMoveFocus = true;
  // The back key (Escape) while this is the topmost scope: with handlers, they run and the
  // back key is taken (Input::BackKeyDown stays false); without, the back key passes on.
  Event<> _onBack;
};

}  // namespace wf
