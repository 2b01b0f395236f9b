#pragma once
// The tutorial host of the current scene: the component on which tutorial steps run their routines. Stand-in:
// a host to start routines on and whether tutorial steps log; it finds no GUI references and closes no
// popups.

#include "foundation/core/SingletonBehaviour.h"

namespace Tutorials {

class Tutorial : public SingletonBehaviour<Tutorial> {
 public:
  ENGINE_TYPE_NAME(Tutorial)
  static constexpr std::string_view kFullTypeName = "Tutorials.Tutorial";

  // Whether tutorial steps log: only inside the development editor.
  static bool logTutorial();
};

}  // namespace Tutorials
