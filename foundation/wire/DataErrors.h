#pragma once
// The failures the data classes raise. Readers do not raise for missing or mistyped members (those keep
// their defaults); they raise only where a whole object cannot be decoded. Callers that decode outside
// input (the response handlers, the web socket's receive thread) catch std::exception at their boundary.

#include <stdexcept>

namespace Wire {

// A wire object that cannot be decoded as a whole, such as a map whose member name gives no key: the
// object is dropped rather than handed on with an entry missing.
class DecodeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace Wire

// An operation that needs an object which is absent (a path without steps, a position with no cell).
class NullReferenceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
