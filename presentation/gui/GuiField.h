#pragma once
// A node of the data-bound GUI that receives one value and shows it. Values arrive through SetValueToField
// (TransformValue, then SetValueToFieldImpl); containers hand each field the part of their value under its
// key and give it its container through Init.
//
// A fill switches controls whose change events the submit road hears (a toggle set from data fires as for
// a click). GuiFillScope marks the fill: while one is up, the submit road drops submits, so a fill never
// sends anything the player did not ask for; every other listener of the change still hears it.

#include <string>
#include <string_view>

#include "foundation/json/ITovValue.h"
#include "presentation/gui/GuiEntity.h"

class GuiContainer;

class GuiField : public GuiEntity {
 public:
  // Set on the fields of a list item that is animated out before its removal; lists then skip the item.
  bool PreventReuse() const { return preventReuse_; }
  void SetPreventReuse(bool prevent) { preventReuse_ = prevent; }

  // Kinds that submit keep the container they are given; the base does nothing.
  virtual void Init(GuiContainer* parentContainer) {}
  // Reshapes the value before it is shown; the base keeps it.
  virtual Engine::ITovValuePtr TransformValue(const Engine::ITovValuePtr& value) { return value; }
  virtual void SetValueToFieldImpl(const Engine::ITovValuePtr& value) = 0;
  // A development aid: the number of problems found in the value this field would receive.
  virtual int Validate(const Engine::ITovValuePtr& value, const std::string& prefix) { return 0; }

  // The one entry for data, inside a fill scope.
  void SetValueToField(const Engine::ITovValuePtr& value);

 private:
  bool preventReuse_ = false;
};

// Raised for the length of a fill; nested fills count once. Main thread.
class GuiFillScope {
 public:
  GuiFillScope() { ++depth_; }
  ~GuiFillScope() { --depth_; }
  GuiFillScope(const GuiFillScope&) = delete;
  GuiFillScope& operator=(const GuiFillScope&) = delete;

  static bool IsFilling() { return depth_ > 0; }

 private:
  static inline int depth_ = 0;
};
