#pragma once
// "rest/model/update": asks for one server model by its id; the answer is the model itself, registered as
// received from the server.

#include <memory>
#include <string>
#include <utility>

#include "data/models/ids/ModelId.h"
#include "server/requests/PlayerRequest.h"

class ModelRequest : public PlayerRequest<ModelRequest, ResponsiveRequest> {
 public:
  ENGINE_TYPE_NAME(ModelRequest)

  std::shared_ptr<ModelId> modelId;
  WIRE_FIELDS(ModelRequest, modelId)

  ModelRequest() = default;
  explicit ModelRequest(std::shared_ptr<ModelId> modelId) : modelId(std::move(modelId)) {}

  std::string url() const override { return "rest/model/update"; }
  // "ModelRequest[" + the id's "_t" + "]".
  std::string GetStringDescription() const override {
    return "ModelRequest[" + (modelId ? std::string(modelId->_t()) : std::string()) + "]";
  }
  // Decodes the model by its "_t" and registers it; an answer without a model is logged. What the decoding
  // throws (a failed exchange) goes to the sender.
  void ProcessResponse(const WWWRequest& exchange) override;
};
