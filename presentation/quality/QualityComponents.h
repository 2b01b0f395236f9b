#pragma once
// Scene components that keep, show, hide or destroy their objects by the quality level in force. Each
// checks once when it is created; QualityDetection re-checks them all when it applies a level.

#include <array>
#include <vector>

#include "platform/core/GameObject.h"
#include "data/config/Quality.h"

// The range of levels at which something shows.
struct QualityRange {
  Quality MaxQuality = Quality::Fantastic;
  Quality MinQuality = Quality::LegacyMobile;

  bool FitQuality(Quality current) const { return MinQuality <= current && current <= MaxQuality; }
  bool FitMaxAllowedQuality(Quality maxQuality) const { return maxQuality >= MinQuality; }
};

class QualityFilter : public platform::Component, public QualityRange {
 public:
  // Outside the range the object is destroyed for good.
  void CheckFilter();

 protected:
  void Awake() override { CheckFilter(); }
};

class QualityFilterLossless : public platform::Component, public QualityRange {
 public:
  // The object is active exactly while the level lies in the range.
  void CheckFilter();

 protected:
  void Awake() override;
};

struct QualityLOD {
  std::vector<platform::Ref<platform::GameObject>> objects;
};

// The fields and the walk of the two group kinds (neither is the other, so a scene search finds each alone).
class QualityGroupFields : public platform::Component {
 public:
  using ObjectSet = std::vector<platform::Ref<platform::GameObject>>;  // no object twice

  ObjectSet AllObjects;
  std::array<ObjectSet, 7> groups;
  std::array<QualityLOD, 7> Qualities;

 protected:
  // Fills groups and AllObjects from Qualities.
  void Collect();
  void Apply(bool showListed);
};

// Shows, of every object its levels list, those listed for the current level.
class QualityGroup : public QualityGroupFields {
 public:
  void CheckFilter() { Apply(true); }

 protected:
  void Awake() override;
};

// The reverse: hides the objects listed for the current level and shows the others.
class InversedQualityGroup : public QualityGroupFields {
 public:
  void CheckFilter() { Apply(false); }

 protected:
  void Awake() override;
};

struct QualtyGroupElement : QualityRange {
  platform::Ref<platform::GameObject> Object;
};

class QualityGroup2 : public platform::Component {
 public:
  std::vector<QualtyGroupElement> Objects;

  void CheckFilter();

 protected:
  void Awake() override { CheckFilter(); }
};
