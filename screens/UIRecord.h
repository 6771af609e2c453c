// The records screen: every stored play record in one scrolling list, best score first, and the
// way back to the title.
#pragma once

#include <cstdint>

#include "platform/GameObject.h"
#include "screens/UIInfoListView.h"

namespace wf {

class UIRecord : public UIInfoListView {
 public:
  Ref<GameObject> _objEmpty;  // the message shown while there is no record yet

  void Awake() override;
  std::int32_t Count() const override;
  void OnAddItem(int i_index, RectTransform* i_row) override;
  void OnClickBack();
  void Init() {}
  void ClosePanel() {}
};

}  // namespace wf
