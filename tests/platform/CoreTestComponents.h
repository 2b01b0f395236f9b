#pragma once
// Components shared by the core's tests: one that writes every hook it receives to a journal.

#include <functional>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"

namespace core_test {

// Every hook call as "<object name>.<hook>", in order.
inline std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}

class Recorder : public platform::Component {
 public:
  // Optional extra behaviour per hook, for tests that change the scene from inside a hook.
  std::function<void(Recorder&)> onAwake, onStart, onUpdate, onEnable, onDisable, onDestroy;

 protected:
  void Awake() override {
    Note("Awake");
    if (onAwake) onAwake(*this);
  }
  void OnEnable() override {
    Note("OnEnable");
    if (onEnable) onEnable(*this);
  }
  void Start() override {
    Note("Start");
    if (onStart) onStart(*this);
  }
  void Update() override {
    Note("Update");
    if (onUpdate) onUpdate(*this);
  }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override {
    Note("OnDisable");
    if (onDisable) onDisable(*this);
  }
  void OnDestroy() override {
    Note("OnDestroy");
    if (onDestroy) onDestroy(*this);
  }
  void OnApplicationQuit() override { Note("OnApplicationQuit"); }

 private:
  void Note(const char* hook) { Journal().push_back(name() + "." + hook); }
};

// A component with no per-frame hooks of its own.
class Plain : public platform::Component {};

class Marker : public platform::Component {
 public:
  int value = 0;
};

}  // namespace core_test
