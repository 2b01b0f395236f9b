#pragma once
// Holds The.tovFactory: the value factory of the form in which the latest answer was decoded (a
// JsonFormFactory after JSON text, the binary form's factory after a binary answer; null before the first
// answer). Written by the decoders on the main thread and on the web socket's receive thread, read by code
// that builds values to send back: a single atomic reference, the last writer wins. The service locator
// exposes it as The.tovFactory.

#include <memory>

namespace Engine {

class ITovFactory;

class TovFactoryHolder {
 public:
  static std::shared_ptr<ITovFactory> Get();
  static void Set(std::shared_ptr<ITovFactory> factory);
};

}  // namespace Engine
