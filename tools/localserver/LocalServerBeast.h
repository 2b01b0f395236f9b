#pragma once
// For endpoints that take over a connection (the web socket): the hand-over point of the local server.
// Including it brings in Boost.Beast; keep it to the few files that need it.

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/http.hpp>

#include <cstdint>
#include <functional>

#include "tools/localserver/LocalServer.h"

namespace localserver {

using UpgradeRequest = boost::beast::http::request<boost::beast::http::vector_body<std::uint8_t>>;
// Runs on the connection's own thread and owns the socket from then on; it returns when it is done with it.
// The request has been recorded (with status 101).
using UpgradeHandler = std::function<void(boost::asio::ip::tcp::socket socket, UpgradeRequest request)>;

// An upgrade request ("Upgrade: websocket") is handed to the handler instead of being answered. Without a
// handler it is answered from the scripts like any other request.
void SetUpgradeHandler(LocalServer& server, UpgradeHandler handler);

}  // namespace localserver
