#pragma once
// The analytics service: a dependency check (and an asynchronous fix when it fails), the collection switch,
// user properties, the user id, and events by name, alone or with text parameters.
//   Desktop  always available; each event is one information line in the engine log; the rest is silent,
//            since a desktop client has no analytics account to set it on.
// Installed at start-up; until then, and after Install(nullptr), the desktop one is current. Main thread.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class DependencyStatus {
  Available = 0,
  UnavailableDisabled = 1,
  UnavailableInvalid = 2,
  UnavailableMissing = 3,
  UnavailablePermission = 4,
  UnavailableUpdating = 5,
  UnavailableUpdateRequired = 6,
  UnavailableOther = 7,
};

struct AnalyticsParameter {
  std::string name;
  std::string value;
  friend bool operator==(const AnalyticsParameter&, const AnalyticsParameter&) = default;
};

class Analytics {
 public:
  using FixDone = std::function<void(DependencyStatus)>;

  // The predefined user property that names how the player signed up.
  static constexpr std::string_view kUserPropertySignUpMethod = "sign_up_method";

  virtual ~Analytics() = default;
  static Analytics& Current();
  static void Install(std::unique_ptr<Analytics> service);

  virtual const char* name() const = 0;
  // Answers at once.
  virtual DependencyStatus CheckDependencies() = 0;
  // `done` gets the status after the fix, on the main thread in a later frame, whatever thread the service
  // finishes on; once.
  void FixDependenciesAsync(FixDone done);
  virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
  virtual void SetUserProperty(std::string_view property, std::string_view value) = 0;
  virtual void SetUserId(std::string_view userId) = 0;
  void LogEvent(std::string_view eventName) { DoLogEvent(eventName); }
  void LogEvent(std::string_view eventName, const std::vector<AnalyticsParameter>& parameters) {
    DoLogEventWithParameters(eventName, parameters);
  }

 protected:
  Analytics() = default;
  // May call `done` from any thread, at any time, even before returning.
  virtual void DoFixDependencies(FixDone done) = 0;
  virtual void DoLogEvent(std::string_view eventName) = 0;
  virtual void DoLogEventWithParameters(std::string_view eventName,
                                        const std::vector<AnalyticsParameter>& parameters) = 0;
};

class DesktopAnalytics final : public Analytics {
 public:
  const char* name() const override { return "desktop"; }
  DependencyStatus CheckDependencies() override { return DependencyStatus::Available; }
  void SetAnalyticsCollectionEnabled(bool) override {}
  void SetUserProperty(std::string_view, std::string_view) override {}
  void SetUserId(std::string_view) override {}

 protected:
  void DoFixDependencies(FixDone done) override { done(DependencyStatus::Available); }
  // "Analytics event: <name>", then " <name>=<value>" per parameter.
  void DoLogEvent(std::string_view eventName) override;
  void DoLogEventWithParameters(std::string_view eventName,
                                const std::vector<AnalyticsParameter>& parameters) override;
};

}  // namespace platform
