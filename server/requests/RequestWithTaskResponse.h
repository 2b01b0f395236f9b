#pragma once
// The request whose answer is a task tree: the base of almost every request class. Concrete classes give
// the url and the text for logs.

#include "server/requests/ResponsiveRequest.h"

class RequestWithTaskResponse : public ResponsiveRequest {
 public:
  ENGINE_TYPE_NAME(RequestWithTaskResponse)

  void ProcessResponse(const WWWRequest& exchange) override { ProcessResponseTask(exchange); }
};
