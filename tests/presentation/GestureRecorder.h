/*
 * Each overridden gesture or popup callback goes through Add, which appends one Call to a shared
 * list in the order of arrival. The text is for comparing whole sequences in a test, while the
 * points keep the unrounded numbers. Take hands out the texts and empties the list, so a test can
 * check one step at a time.
 */
#pragma once
// A GUI state that writes down every gesture it receives, as text ("Tap(100,100)",
// "Drag(90,100 d-10,0|210,100 d10,0)") and as numbers, and answers CanDrag as told.

#include <cstdio>
#include <string>
#include <vector>

#include "presentation/states/GuiState.h"

namespace presentation_test {

// Keeps four significant digits: 100.26 becomes "100.3" and 12346 becomes "1.235e+04". Compare the
// points where more precision matters.
inline std::string Text(float value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.4g", static_cast<double>(value) + 0.0);  // no "-0"
  return buffer;
}
inline std::string Text(const platform::Vector2& v) {
  return Text(v.x) + "," + Text(v.y);
}

class GestureRecorder : public GuiState {
 public:
  ENGINE_TYPE_NAME(GestureRecorder)

  struct Call {
    std::string text;
    std::vector<platform::Vector2> points;  // the positions and deltas in argument order
  };

  bool debug() const override { return false; }

  bool CanDrag(const platform::Vector2& p) override {
    Add("CanDrag(" + Text(p) + ")", {p});
    // The question is recorded whichever answer is set.
    return canDrag;
  }
  void PointerDown(const platform::Vector2& p) override { Add("PointerDown(" + Text(p) + ")", {p}); }
  void Tap(const platform::Vector2& p) override { Add("Tap(" + Text(p) + ")", {p}); }
  void Tap(const platform::Vector2& p1, const platform::Vector2& p2) override {
    Add("Tap(" + Text(p1) + "|" + Text(p2) + ")", {p1, p2});
  }
  void Drag(const platform::Vector2& p, const platform::Vector2& d) override {
    Add("Drag(" + Text(p) + " d" + Text(d) + ")", {p, d});
  }
  void Drag(const platform::Vector2& p1, const platform::Vector2& d1, const platform::Vector2& p2,
            const platform::Vector2& d2) override {
    Add("Drag(" + Text(p1) + " d" + Text(d1) + "|" + Text(p2) + " d" + Text(d2) + ")", {p1, d1, p2, d2});
  }
  void DragRelease(const platform::Vector2& p) override { Add("DragRelease(" + Text(p) + ")", {p}); }
  void DragRelease(const platform::Vector2& p1, const platform::Vector2& p2) override {
    Add("DragRelease(" + Text(p1) + "|" + Text(p2) + ")", {p1, p2});
  }
  // An angle is not a point, so it is kept only in the text.
  void Rotate(float angle) override { Add("Rotate(" + Text(angle) + ")", {}); }
  void StartRotate(const platform::Vector2& p) override { Add("StartRotate(" + Text(p) + ")", {p}); }
  void OnPopup(const std::string& type) override { Add("OnPopup(" + type + ")", {}); }
  void OnPopupClosed(const std::string& type) override { Add("OnPopupClosed(" + type + ")", {}); }

  // The texts of the calls since the last Take, cleared.
  std::vector<std::string> Take() {
    std::vector<std::string> texts;
    for (const Call& call : calls) texts.push_back(call.text);
    // The points go with the texts, so read them from calls before calling Take.
    calls.clear();
    return texts;
  }

  // The answer CanDrag gives; a test may change it between gestures.
  bool canDrag = true;
  std::vector<Call> calls;

 private:
  void Add(std::string text, std::vector<platform::Vector2> points) {
    calls.push_back({std::move(text), std::move(points)});
  }
};

}  // namespace presentation_test
