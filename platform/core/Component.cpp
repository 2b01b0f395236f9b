#include "platform/core/Component.h"

#include "platform/core/Lifecycle.h"

namespace platform {
namespace {
const std::string kNoName;
const std::string kNoTag = "Untagged";
}  // namespace

Component::Component() = default;
Component::~Component() = default;

Transform* Component::FindTransform() const {
  if (owner_ != nullptr) transform_ = owner_->transform();
  return transform_;
}

const std::string& Component::name() const {
  return owner_ != nullptr ? owner_->name() : kNoName;
}
void Component::SetName(std::string name) {
  if (owner_ != nullptr) owner_->SetName(std::move(name));
}
const std::string& Component::tag() const {
  return owner_ != nullptr ? owner_->tag() : kNoTag;
}
bool Component::CompareTag(std::string_view tag) const {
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

}  // namespace platform
