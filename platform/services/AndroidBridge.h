#pragma once
// The bridge to the Android side of the application: a static call of a named Java class's method with at
// most one text argument, answering nothing, a text or a bool, or a failure (no such class or method, an
// exception on the Java side); and messages back from Java to a named method of a named object.
//   Desktop  there is no Java side. The permissions plugin class answers as granted, since a desktop has
//            no runtime permissions; its asynchronous answers come back as messages. Every other class is
//            absent: calling it fails.
// Receivers are registered by object and method name with the bridge itself, not with one implementation.
// A message is delivered on the main thread in a later frame; one that finds no receiver then is logged as
// a warning and dropped. Calls, receivers: main thread. SendMessage: any thread.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace platform {

struct AndroidCallResult {
  // Set when the call failed; the value is then nothing.
  std::optional<std::string> failure;
  std::variant<std::monostate, std::string, bool> value;

  static AndroidCallResult Nothing() { return {}; }
  static AndroidCallResult Text(std::string text) { return {std::nullopt, std::move(text)}; }
  static AndroidCallResult Bool(bool flag) { return {std::nullopt, flag}; }
  static AndroidCallResult Failure(std::string why) { return {std::move(why), std::monostate{}}; }

  bool ok() const { return !failure.has_value(); }
  const std::string* text() const { return std::get_if<std::string>(&value); }
  const bool* flag() const { return std::get_if<bool>(&value); }
};

class AndroidBridge {
 public:
  using Receiver = std::function<void(const std::string& message)>;

  virtual ~AndroidBridge() = default;
  static AndroidBridge& Current();
  static void Install(std::unique_ptr<AndroidBridge> bridge);

  virtual const char* name() const = 0;
  // No argument when `argument` is none.
  virtual AndroidCallResult CallStatic(std::string_view className, std::string_view method,
                                       std::optional<std::string_view> argument) = 0;

  // The id removes the receiver (never 0). A second receiver of the same object and method replaces the
  // first.
  static int AddReceiver(std::string objectName, std::string method, Receiver receiver);
  static void RemoveReceiver(int id);
  // What the Java side does to answer: delivers `message` to the receiver of objectName.method.
  static void SendMessage(std::string objectName, std::string method, std::string message);
  // Tests: forgets every receiver.
  static void ClearReceiversForTesting();

 protected:
  AndroidBridge() = default;
};

class DesktopAndroidBridge final : public AndroidBridge {
 public:
  // The one plugin class the desktop stands in for, and the object its asynchronous answers go to.
  static constexpr std::string_view kPermissionsClass = "com.tovrin.androidpermissions.PermissionManager";
  static constexpr std::string_view kPermissionsObject = "PermissionManager";
  static constexpr std::string_view kGranted = "PERMISSION_GRANTED";

  const char* name() const override { return "desktop"; }
  AndroidCallResult CallStatic(std::string_view className, std::string_view method,
                               std::optional<std::string_view> argument) override;
};

}  // namespace platform
