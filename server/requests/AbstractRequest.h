#pragma once
// The base of every request the client sends: the REST path relative to the lobby server address, the JSON
// body, the extra HTTP headers and whether the waiting indicator shows while the answer is out. What a
// request does with its answer belongs to the response-handling classes built on this one.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/core/TypeName.h"

class AbstractRequest : public Engine::TypedObject {
 public:
  ENGINE_TYPE_NAME(AbstractRequest)

  using Header = std::pair<std::string, std::string>;

  // The extra headers in the order they were added; absent until the first AddHeader. Duplicates are kept:
  // the encoder lets a later entry overwrite an earlier one of the same key.
  std::optional<std::vector<Header>> additionalHeaders;

  void AddHeader(std::string key, std::string value);

  // "Request: <class>, headers <key:value...> url: <url>".
  std::string ToString() const override;
  // The REST path, for example "rest/map".
  virtual std::string url() const = 0;
  // The body as JSON text.
  virtual std::string Serialize() const { return "{}"; }
  // Whether the waiting indicator shows while this request is out.
  virtual bool IsVisible() const { return true; }
};
