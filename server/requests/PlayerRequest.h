#pragma once
// The common form of the player's requests. A request class lists its fields once, in the order of its
// body keys (WIRE_FIELDS), derives from PlayerRequest<Self> (or PlayerRequest<Self, ResponsiveRequest> when
// it handles its answer itself) and gives its path and its text for logs. The body is written from the field
// list: texts and objects when present (an empty text is written), numbers when not 0, lists when they exist
// (an empty list as []; a list of ids writes a null entry as JSON null, a list of numbers every entry, 0
// included). No body carries "_t" unless its class writes it itself.
//
//     class PopupClosedRequest : public PlayerRequest<PopupClosedRequest> {
//      public:
//       ENGINE_TYPE_NAME(PopupClosedRequest)
//       Wire::Text popupId;
//       WIRE_FIELDS(PopupClosedRequest, popupId)
//       ...
//     };

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/wire/Wire.h"
#include "foundation/json/JsonValue.h"
#include "server/requests/RequestWithTaskResponse.h"
#include "server/requests/ResponsiveRequest.h"

// The query of the requests whose path carries their fields as well.
namespace RequestQuery {

struct Parameter {
  std::string_view name;
  const Wire::Text& value;
};

// The value as a URL query component: letters, digits and "-", "_", ".", "~" as they are, every other UTF-8
// byte as "%XX" (upper-case hex); a null value gives the empty text. So "&", "=" or "?" in a player's
// text can never add or cut a parameter.
std::string Encode(const Wire::Text& value);
// The path, "?", then "name=value" for each parameter in order, joined by "&".
std::string Build(std::string_view path, std::initializer_list<Parameter> parameters);

}  // namespace RequestQuery

// The pieces of descriptions: a null value adds nothing.
namespace RequestText {

inline std::string Of(const Wire::Text& text) { return text.value_or(std::string()); }
template <class T>
std::string Of(const std::shared_ptr<T>& value) {
  return value ? value->ToString() : std::string();
}

}  // namespace RequestText

template <class Self, class Base = RequestWithTaskResponse>
class PlayerRequest : public Base {
 public:
  // The fields that are set, in field order.
  virtual Engine::JsonObjectPtr SerializeJson() const { return Wire::Write(static_cast<const Self&>(*this)); }
  // The body: the printed text of SerializeJson().
  std::string Serialize() const override { return Wire::Print(SerializeJson()); }
};
