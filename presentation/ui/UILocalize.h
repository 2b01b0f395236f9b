#pragma once
// The label localiser: shows the translation of `key` on the text label of its own object. It translates
// at start and again each time it is enabled after that (so a label refreshes whenever it is shown), and
// after every language change for as long as it lives. A localiser without a key takes its label's text as
// the key the first time it translates, and keeps it. A template that sets `key` gets its label
// translated as soon as the component wakes.

#include <string>
#include <string_view>

#include "foundation/events/EventListener.h"
#include "foundation/core/BaseBehaviour.h"

namespace Engine {

class UILocalize : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(UILocalize)

  std::string key;

  ~UILocalize() override;

  // Sets the label's text; an empty value or a missing label leaves it alone.
  void SetValue(std::string_view value);
  void Localize() { OnLocalize(); }
  // Shows the translation of the key (the key itself when there is none); nothing without a key.
  void OnLocalize();

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void Follow();
  void StopFollowing();

  bool mStarted = false;
  Subscription languageChange_;
};

}  // namespace Engine
