/*
 * Holds a fixed table from pack names to copy steps and looks packs up in it. The table is built
 * on the first call and never changed, so references and pointers into it stay valid until the
 * program ends.
 */
#include "server/platform/Features.h"


namespace Engine {

// Each step gives source, target and the directory flag in the order of the Feature constructor,
// which differs from the order of the members. Targets may overlap: both manifest packs name
// "/Plugins/Android/AndroidManifest.xml", and several packs copy into "/Plugins/Android/". The
// x86_64 step appears in both the Google library pack and the iOS Firebase pack, so a change to it
// belongs in both places.
const std::map<std::string, std::vector<Feature>, std::less<>>& Features::features() {
  constexpr bool kDirectory = true;
  constexpr bool kFile = false;
  static const std::map<std::string, std::vector<Feature>, std::less<>> table = {
      {"Android: Manifest",
       {{"/Engine/.Features/AndroidMain/DefaultManifest/AndroidManifest.xml", "/Plugins/Android/AndroidManifest.xml",
         kFile}}},
      {"Android: Firebase Manifest",
       {{"/Engine/.Features/AndroidMain/FirebaseManifest/AndroidManifest.xml",
         "/Plugins/Android/AndroidManifest.xml", kFile}}},
      // A folder, but marked as a file.
      {"Android: Common Plugins", {{"/Engine/.Features/Common/Plugins/Android", "/Plugins/Android/Common", kFile}}},
      {"Android: Notifications",
       {{"/Engine/.Features/Notifications", "/Plugins/Android/Notifications", kDirectory}}},
      {"Android: Google library pack",
       {{"/Engine/.Features/GoogleLibs", "/Plugins/Android", kDirectory},
        {"/Engine/.Features/Firebase/x86_64/", "/Plugins/x86_64/", kDirectory}}},
      {"Android: Adjust", {{"/Engine/.Features/Adjust/Android/", "/Plugins/Android/Adjust/", kDirectory}}},
      {"Android: FacebookSDK", {{"/Engine/.Features/FacebookAndroid/libs/", "/Plugins/Android/", kDirectory}}},
      {"Android: Firebase Analytics",
       {{"/Engine/.Features/Firebase/Android/Analytics/", "/Plugins/Android/", kDirectory}}},
      {"Android: Firebase App", {{"/Engine/.Features/Firebase/Android/App/", "/Plugins/Android/", kDirectory}}},
      {"Android: Firebase Messaging",
       {{"/Engine/.Features/Firebase/Android/Messaging/", "/Plugins/Android/", kDirectory}}},
      {"iOS: Common", {{"/Engine/.Features/Common/Plugins/iOS/", "/Plugins/iOS/Common/", kDirectory}}},
      {"iOS: Adjust", {{"/Engine/.Features/Adjust/iOS/", "/Engine/Libs/Adjust/iOS/", kDirectory}}},
      {"iOS: Firebase",
       {{"/Engine/.Features/Firebase/iOS/Firebase/", "/Plugins/iOS/Firebase/", kDirectory},
        {"/Engine/.Features/Firebase/x86_64/", "/Plugins/x86_64/", kDirectory}}},
      {"WebGL: Facebook Integration",
       {{"/Engine/.Features/WebGLTemplates/Facebook/", "/WebGLTemplates/Facebook/", kDirectory}}},
      {"WebGL: Odnaklassniki Integration",
       {{"/Engine/.Features/WebGLTemplates/Odnoklassniki/", "/WebGLTemplates/Odnoklassniki/", kDirectory},
        {"/Engine/.Features/OdnaklassnikiSDK/WebGL/ok.jslib", "/Plugins/WebGL/ok.jslib", kFile}}},
      {"WebGL: Esvoe Integration",
       {{"/Engine/.Features/WebGLTemplates/Esvoe/", "/WebGLTemplates/Esvoe/", kDirectory},
        {"/Engine/.Features/EsvoeSDK/WebGL/esvoeSdk.jslib", "/Plugins/WebGL/esvoeSdk.jslib", kFile}}},
  };
  return table;
}

// Names must match the table exactly, in its own spelling: "WebGL: Odnaklassniki Integration" is
// found, while "WebGL: Odnoklassniki Integration" gives null.
const std::vector<Feature>* Features::GetFeature(std::string_view name) {
  const auto& table = features();
  // The map's std::less<> lets it search with the string_view directly, without building a
  // std::string.
  auto it = table.find(name);
  return it == table.end() ? nullptr : &it->second;
}

}  // namespace Engine
