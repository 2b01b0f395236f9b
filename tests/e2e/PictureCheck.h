#pragma once
// What a frame draws where a picture should be, read from the frame's draw list and the sprites its images
// and sprite renderers hold:
// - a stand-in: the asset database answered a key whose sprite its atlas lacks with the rule's fallback
//   ("unknown", "question", ...; data/assets/SpriteStandIns.h), so a troop, a hero or a job shows no
//   picture of its own;
// - a lettered placeholder: a picture tools/assets/make_icon_placeholders.py made with letters only
//   ("?", a code) because it has no symbol for the name (its list, tools/assets/placeholders.txt, says so);
// - a plain white square: an image whose sprite is unset (a lookup answered none).
// Every finding names the drawing element's path, the sprite and, for a stand-in, the name asked for.
// Check() reads one frame; calling it on every frame of a run catches what shows only for a moment.

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "data/assets/SpriteStandIns.h"
#include "platform/core/GameObject.h"
#include "platform/render/DrawList.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/SpriteRenderer.h"

namespace e2e_test {

class PictureCheck {
 public:
  struct Finding {
    std::string key;   // without coordinates or frame, for a list of known cases
    std::string text;  // the same, with the texture
  };

  explicit PictureCheck(const std::filesystem::path& source) {
    std::ifstream in(source / "tools" / "assets" / "placeholders.txt");
    listed_ = in.is_open();
    std::string line;
    while (std::getline(in, line)) {
      if (line.empty() || line[0] == '#') continue;
      const auto space = line.rfind(' ');
      if (space != std::string::npos && line.substr(space + 1) == "letters") lettered_.insert(line.substr(0, space));
    }
  }

  // Whether the generator's list was there to read (without it only stand-ins are found).
  bool listed() const { return listed_; }

  void Check(const platform::DrawList& list) {
    std::map<int, const platform::DrawCommand*> lettered;
    std::set<int> white;
    const bool anyStandIn = SpriteStandIns::Count() > 0;
    for (const auto& command : list.commands) {
      if (command.kind != platform::DrawCommand::Kind::Geometry) continue;
      if (command.texture.empty()) {
        if (PlainWhite(command)) white.insert(command.instanceId);
      } else if (lettered_.count(command.texture) != 0) {
        lettered.emplace(command.instanceId, &command);
      }
    }
    if (!anyStandIn && lettered.empty() && white.empty()) return;
    std::set<int> drawn;
    for (const auto& command : list.commands)
      if (command.kind == platform::DrawCommand::Kind::Geometry) drawn.insert(command.instanceId);
    auto look = [&](const platform::Component& component, const platform::Sprite* sprite) {
      const int id = component.GetInstanceID();
      if (drawn.count(id) == 0) return;
      const std::string path = PathOf(component.gameObject());
      if (anyStandIn) {
        const std::string wanted = SpriteStandIns::WantedBy(sprite);
        if (!wanted.empty())
          Add(path + " draws the stand-in '" + sprite->name() + "' for the sprite '" + wanted + "'",
              sprite->texturePath());
      }
      auto found = lettered.find(id);
      if (found != lettered.end())
        Add(path + " draws the lettered placeholder '" + found->second->label + "'", found->second->texture);
    };
    for (platform::Image* image : platform::Object::FindObjectsOfType<platform::Image>()) {
      if (!image->enabled()) continue;
      look(*image, image->activeSprite());
      // Pure white is what an image shows while its sprite is unset; a plain panel has a colour of its own.
      const platform::Color& c = image->color;
      if (image->activeSprite() == nullptr && white.count(image->GetInstanceID()) != 0 && c.r >= 0.99f &&
          c.g >= 0.99f && c.b >= 0.99f && c.a >= 0.5f)
        Add(PathOf(image->gameObject()) + " is drawn as a plain square: its picture is missing", "no sprite");
    }
    for (platform::SpriteRenderer* renderer : platform::Object::FindObjectsOfType<platform::SpriteRenderer>())
      if (renderer->enabled()) look(*renderer, renderer->sprite.get());
  }

  const std::vector<Finding>& findings() const { return findings_; }

  static std::string PathOf(const platform::GameObject* object) {
    std::string path = object->name();
    for (const platform::GameObject* up = object->parentObject(); up != nullptr; up = up->parentObject())
      path = up->name() + "/" + path;
    return path;
  }

 private:
  static bool PlainWhite(const platform::DrawCommand& command) {
    if (command.vertices.empty()) return false;
    for (const auto& vertex : command.vertices)
      if (vertex.color.r < 0.99f || vertex.color.g < 0.99f || vertex.color.b < 0.99f || vertex.color.a < 0.5f)
        return false;
    return true;
  }

  void Add(const std::string& key, const std::string& texture) {
    if (seen_.insert(key).second) findings_.push_back({key, key + " (" + texture + ")"});
  }

  std::set<std::string> lettered_;
  bool listed_ = false;
  std::set<std::string> seen_;
  std::vector<Finding> findings_;
};

}  // namespace e2e_test
