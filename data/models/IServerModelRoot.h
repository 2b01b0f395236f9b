#pragma once
// The root model of a view (the city, the world map): job buttons find their job and the model id to send
// with it through it.

#include <memory>
#include <vector>

#include "foundation/wire/Wire.h"

class JobButtonDetails;
class ModelId;

class IServerModelRoot {
 public:
  virtual ~IServerModelRoot() = default;
  // The root's job buttons; may be absent.
  virtual Wire::List<std::shared_ptr<JobButtonDetails>> GetJobs() const = 0;
  virtual std::shared_ptr<ModelId> GetModelId() const = 0;
};
