#pragma once
// The quality level in force: the platform's level, clamped to the range the project allows (every level in
// the editor; up to the configuration's MaxQuality elsewhere, read once on first use).

#include "data/config/Quality.h"

class QualityLevel {
 public:
  static constexpr int QualityCount = 7;
  static constexpr Quality MinQualityLevel = Quality::LegacyMobile;
  static Quality MaxQualityLevel();

  static Quality GetLevel();
  static Quality GetQualityLevel() { return GetLevel(); }
  static bool IsAtleast(Quality q) { return GetLevel() >= q; }
  static bool IsAtmost(Quality q) { return GetLevel() <= q; }

  // Tests: forget the maximum read, so the next use reads it again.
  static void ResetForTesting();
};
