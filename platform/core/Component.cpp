/*
 * Implements the parts of Component that need its owner or the Lifecycle class. Name, tag and
 * transform are answered by the owning GameObject, with fixed fallbacks while there is none.
 * Enabling and the base per-frame hooks go through Lifecycle, and compile-time checks pin the
 * field layout.
 */
#include "platform/core/Component.h"

#include "platform/core/Lifecycle.h"

namespace platform {
namespace {
// Named objects, because name() and tag() return references that must outlive the call.
const std::string kNoName;
const std::string kNoTag = "Untagged";
}  // namespace

Component::Component() = default;
Component::~Component() = default;

Transform* Component::FindTransform() const {
  // Without an owner nothing is cached, so the next transform() call looks again.
  if (owner_ != nullptr) transform_ = owner_->transform();
  return transform_;
}

const std::string& Component::name() const {
  return owner_ != nullptr ? owner_->name() : kNoName;
}
void Component::SetName(std::string name) {
  // Without an owner the new name is dropped.
  if (owner_ != nullptr) owner_->SetName(std::move(name));
}
const std::string& Component::tag() const {
  return owner_ != nullptr ? owner_->tag() : kNoTag;
}
bool Component::CompareTag(std::string_view tag) const {
  // The parameter hides the method, hence this->. A component without an owner matches "Untagged".
  return this->tag() == tag;
}

void Component::SetEnabled(bool enabled) {
  detail::Lifecycle::SetEnabled(this, enabled);
}

// The base per-frame hooks only report that the class has none, so the frame loop stops calling them.
void Component::Update() {
  detail::Lifecycle::MarkDefaultHook(this, detail::kDefaultUpdate);
}
void Component::LateUpdate() {
  detail::Lifecycle::MarkDefaultHook(this, detail::kDefaultLateUpdate);
}
void Component::OnGUI() {
  detail::Lifecycle::MarkDefaultHook(this, detail::kDefaultGUI);
}


#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
#endif
// Needs no caller, since the asserts are checked at compile time; being a member gives offsetof
// access to the private fields.
void Component::CheckLayout() {
  using detail::LineOfField;
  static_assert(offsetof(Component, enabled_) < sizeof(Object) && LineOfField(offsetof(Component, awoken_)) == 0,
                "the enabled state, the object and the kinds share the first line with the instance id");
  static_assert(LineOfField(offsetof(Component, transform_)) == 1 && LineOfField(offsetof(Component, slots_)) == 1,
                "the transform and the list places share the second line");
  static_assert(sizeof(Component) == 80, "a subclass's first fields share the second line");
}
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

}  // namespace platform
