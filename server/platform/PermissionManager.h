#pragma once
// Asks the makers' Android permissions plugin whether a runtime permission is granted, and requests one.
// The asynchronous check and the request keep one waiting callback each: a second one of the same kind
// before the answer takes the answer over. The plugin answers through the Android bridge, by name, to the
// methods permissionCheckCallbackInternal and permissionRequestCallbackInternal of the object named
// "PermissionManager"; "PERMISSION_GRANTED" means granted, any other text not.
// One instance, made on first use and kept across scene loads. Main thread.

#include <functional>
#include <string>
#include <string_view>

#include "foundation/core/BaseBehaviour.h"

class PermissionManager : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(PermissionManager)
  using Callback = std::function<void(bool granted)>;

  static constexpr std::string_view WRITE_EXTERNAL_STORAGE = "android.permission.WRITE_EXTERNAL_STORAGE";
  static constexpr std::string_view PERMISSION_GRANTED = "PERMISSION_GRANTED";
  static constexpr std::string_view permissionManagerClass = "com.tovrin.androidpermissions.PermissionManager";

  // The one instance, made (on an object named "PermissionManager") when there is none.
  static PermissionManager* Instance();

  // The plugin's answer now; false, logged, when the call fails.
  bool CheckPermission(std::string_view permission);
  // `callback` gets the answer in a later frame. When the plugin cannot be called, it gets false then.
  void CheckPermissionAsync(std::string_view permission, Callback callback);
  void RequestPermission(std::string_view permission, Callback callback);

  // The plugin's answers.
  void permissionCheckCallbackInternal(const std::string& message);
  void permissionRequestCallbackInternal(const std::string& message);

  Callback PermissionCheckCallback;
  Callback PermissionRequestCallback;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  // Stores the waiting callback, then calls the plugin's method.
  void AskAsync(std::string_view method, std::string_view permission, Callback& waiting, Callback callback);
  static void Answer(Callback& waiting, const std::string& message);

  int _checkReceiver = 0;
  int _requestReceiver = 0;
};
