#pragma once
// The label localiser: keeps the text label on its own object showing the translation of `key`, now and
// after every language change, for as long as the component lives. A template that sets `key` gets its
// label translated as soon as the component wakes.

#include <string>

#include "data/events/EventListener.h"
#include "foundation/core/BaseBehaviour.h"

class UILocalize : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(UILocalize)

  std::string key;

  ~UILocalize() override;

  // Sets the label's text to the translation of key; nothing without a key or a label.
  void OnLocalize();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Follow();
  void StopFollowing();

  Subscription languageChange_;
};
