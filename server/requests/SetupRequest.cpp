#include "server/requests/SetupRequest.h"

#include "server/net/WWWRequest.h"

void SetupRequest::ProcessResponse(const WWWRequest& exchange) {
  if (exchange.exception()) {
    RetryRequest(kRetryMillis);
    return;
  }
  ProcessResponseTask(exchange);
}
