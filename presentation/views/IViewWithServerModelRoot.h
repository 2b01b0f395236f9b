#pragma once
// A view whose scene shows one server model that offers jobs (the city, the world map).

#include <memory>

class IServerModelRoot;

class IViewWithServerModelRoot {
 public:
  virtual ~IViewWithServerModelRoot() = default;
  // The model shown; none while it has not arrived.
  virtual std::shared_ptr<IServerModelRoot> GetModel() = 0;
};
