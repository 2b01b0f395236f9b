/*
 * Matches scene objects to the quality level in force. Filters test a range of levels and destroy
 * or toggle their own object; groups toggle the objects they list. Collect must run before Apply,
 * which reads the sets it fills, so the groups' Awake keeps that order.
 */
#include "presentation/quality/QualityComponents.h"

#include <algorithm>

#include "presentation/quality/QualityDetection.h"
#include "presentation/quality/QualityLevel.h"

namespace {

void SetActiveIfDiffers(platform::GameObject* object, bool active) {
  if (object != nullptr && object->activeSelf() != active) object->SetActive(active);
}

bool Contains(const QualityGroupFields::ObjectSet& set, const platform::GameObject* object) {
  return std::any_of(set.begin(), set.end(), [object](const auto& ref) { return ref.get() == object; });
}

}  // namespace

void QualityFilter::CheckFilter() {
  if (!FitQuality(QualityLevel::GetLevel()) && gameObject() != nullptr) platform::Object::Destroy(gameObject());
}

void QualityFilterLossless::Awake() {
  // Registered before the check, which may deactivate the object: a scene search skips inactive
  // objects, so this list is how QualityDetection can reach it to show it again.
  QualityDetection::QualityFilterLosslessList.emplace_back(this);
  CheckFilter();
}

void QualityFilterLossless::CheckFilter() {
  SetActiveIfDiffers(gameObject(), FitQuality(QualityLevel::GetLevel()));
}

void QualityGroupFields::Collect() {
  AllObjects.clear();
  for (std::size_t level = 0; level < groups.size(); ++level) {
    groups[level].clear();
    for (const auto& ref : Qualities[level].objects) {
      platform::GameObject* object = ref.get();
      if (object == nullptr) continue;
      if (!Contains(groups[level], object)) groups[level].push_back(ref);
      if (!Contains(AllObjects, object)) AllObjects.push_back(ref);
    }
  }
}

void QualityGroupFields::Apply(bool showListed) {
  const auto& current = groups[static_cast<std::size_t>(QualityLevel::GetLevel())];
  for (const auto& ref : AllObjects)
    if (platform::GameObject* object = ref.get()) SetActiveIfDiffers(object, Contains(current, object) == showListed);
}

void QualityGroup::Awake() {
  Collect();
  CheckFilter();
}

void InversedQualityGroup::Awake() {
  Collect();
  CheckFilter();
}

void QualityGroup2::CheckFilter() {
  Quality level = QualityLevel::GetLevel();
  for (const auto& element : Objects) SetActiveIfDiffers(element.Object.get(), element.FitQuality(level));
}
