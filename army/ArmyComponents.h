#pragma once
// The components on the roots of the army, arrow and kill-feed templates. Stand-ins: components without
// fields or behaviour, so the templates can be built.

#include "foundation/core/BaseBehaviour.h"

// One army drawn in the city.
class ArmyRenderer : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(ArmyRenderer)
};

// A flying arrow.
class ArrowRenderer : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(ArrowRenderer)
};

// The kill-feed display; combat copies its template.
class KillFeedRenderer : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(KillFeedRenderer)
};
