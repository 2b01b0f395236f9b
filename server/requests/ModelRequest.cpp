/*
 * Decodes the answer to a model request and registers the model it holds.
 */
#include "server/requests/ModelRequest.h"

#include "data/models/ServerModel.h"
#include "server/net/WWWRequestEncoder.h"

void ModelRequest::ProcessResponse(const WWWRequest& exchange) {
  std::shared_ptr<ServerModel> model = WWWRequestEncoder::DecodeResponse<ServerModel>(exchange, ServerModel::decodeRouter);
  // Without this return the call below would go through a null pointer.
  if (!model) {
    Error("no model for " + GetStringDescription());
    return;
  }
  model->RegisterModel(ModelRegisterKind::ReceivedFromServer);
}
