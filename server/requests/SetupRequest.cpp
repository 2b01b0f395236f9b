/*
 * Sends a failed handshake again after 1000, 2000, 4000, 8000 and then 15000 ms, and queues a good
 * answer as tasks.
 */
#include "server/requests/SetupRequest.h"

#include <algorithm>

#include "server/net/WWWRequest.h"

void SetupRequest::ProcessResponse(const WWWRequest& exchange) {
  if (exchange.exception()) {
    RetryRequest(retryMillis_);
    retryMillis_ = std::min(retryMillis_ * 2, kRetryMaxMillis);
    return;
  }
  retryMillis_ = kRetryMillis;
  ProcessResponseTask(exchange);
}
