#pragma once
// The wire-class pattern: every class that crosses the wire lists its fields once, in member order, and
// the templates below read, write, compare and hash it from that list.
//
//     class StepModel {
//      public:
//       std::shared_ptr<MapPosition> position;
//       float moveFactor = 0.0f;
//       WIRE_FIELDS(StepModel, position, moveFactor)      // JSON key = member name
//       ...
//     };
//
// WIRE_FIELDS_OF(Class, Base, ...) names the nearest base whose fields follow the class's own (the base
// declares its own table); a key that differs from the member name uses the explicit form
//     static constexpr auto WireTable() {
//       return Wire::MakeTable<Class, Base>(Wire::TableStart{}, Wire::MakeField("key", &Class::member));
//     }
//
// The member's C++ type selects its wire kind:
//   std::int64_t, std::int32_t (GetLong, low 32 bits kept), float, double (GetNumber, NaN leaves the
//   field), bool, Wire::Text (std::optional<std::string>: absent and empty differ), an enumeration with
//   a names table (by name, through the non-ASCII escapes), std::shared_ptr<T> of a data class (its own
//   DeserializeJson / SerializeJson; a class that names a WireFamily, like the model ids, is read through
//   the family's reader), Wire::List<E> and Wire::Map<K, V>.
// List elements and map values are data objects (std::shared_ptr<T>) or primitives (texts, integers,
// numbers, booleans, enumerations); a map value may also be a list of them (read only). Map keys are texts, enumerations, positions (classes with a text form:
// DeserializeJson(std::string_view) and KeyText()) or other data objects (member name = the key's JSON
// text).
//
// Readers take the value interfaces, so one reader serves the JSON form and the binary form. A text field
// is present only when its key is (an absent or null key leaves it absent). Writers leave out 0, false,
// null and enumeration 0, and write empty texts and empty lists. Equality compares lists and
// maps by identity and data objects by value (null-safe). Nothing here keeps state: readers may run on the
// web socket's receive thread.

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "foundation/wire/DataErrors.h"
#include "foundation/wire/OrderedDictionary.h"
#include "foundation/wire/WireHash.h"
#include "foundation/json/ITovValue.h"
#include "foundation/json/JsonValue.h"
#include "foundation/utils/EnumNames.h"

namespace Wire {

// Field kinds that hold "nothing" apart from "empty".
using Text = std::optional<std::string>;
template <class E>
using List = std::shared_ptr<std::vector<E>>;
template <class K, class V>
using Map = std::shared_ptr<OrderedDictionary<K, V>>;

template <class E>
List<E> NewList() {
  return std::make_shared<std::vector<E>>();
}
template <class K, class V>
Map<K, V> NewMap() {
  return std::make_shared<OrderedDictionary<K, V>>();
}

// ---- Field tables ---------------------------------------------------------------------------------------

template <class Owner, class Member>
struct Field {
  std::string_view key;
  Member Owner::*member;
};

template <class Owner, class Member>
constexpr Field<Owner, Member> MakeField(std::string_view key, Member Owner::*member) {
  return {key, member};
}

// The fields a class declares itself (Self), followed on every walk by those of Base (void: none).
template <class Self, class Base, class... Fields>
struct Table {
  using SelfType = Self;
  using BaseType = Base;
  std::tuple<Fields...> fields;
};

// Lets the field macro put a comma before every field.
struct TableStart {};

template <class Self, class Base = void, class... Fields>
constexpr Table<Self, Base, Fields...> MakeTable(TableStart, Fields... fields) {
  return {std::tuple<Fields...>(fields...)};
}

#define WIRE_DETAIL_FIELD(Class, member) , ::Wire::MakeField(#member, &Class::member)
#define WIRE_FIELDS_OF(Class, Base, ...)                                                          \
  static constexpr auto WireTable() {                                                             \
    return ::Wire::MakeTable<Class, Base>(                                                        \
        ::Wire::TableStart{} ENGINE_ENUM_FOR_EACH(WIRE_DETAIL_FIELD, Class __VA_OPT__(, ) __VA_ARGS__)); \
  }
#define WIRE_FIELDS(Class, ...) WIRE_FIELDS_OF(Class, void __VA_OPT__(, ) __VA_ARGS__)

// Calls f(field) for each field of T in member order: T's own, then its bases', nearest base first.
template <class T, class F>
void ForEachField(F&& f) {
  using TableType = decltype(T::WireTable());
  static_assert(std::is_same_v<typename TableType::SelfType, T>,
                "every wire class declares its own field table (WIRE_FIELDS), even an empty one");
  static constexpr TableType table = T::WireTable();
  std::apply([&](const auto&... field) { (f(field), ...); }, table.fields);
  if constexpr (!std::is_void_v<typename TableType::BaseType>) ForEachField<typename TableType::BaseType>(f);
}

// ---- Kinds ----------------------------------------------------------------------------------------------

namespace detail {

template <class T>
inline constexpr bool kAlwaysFalse = false;

template <class T>
struct SharedTraits : std::false_type {};
template <class T>
struct SharedTraits<std::shared_ptr<T>> : std::true_type {
  using Element = T;
};

template <class T>
struct ListTraits : std::false_type {};
template <class E>
struct ListTraits<std::shared_ptr<std::vector<E>>> : std::true_type {
  using Element = E;
};

template <class T>
struct MapTraits : std::false_type {};
template <class K, class V, class H, class Q>
struct MapTraits<std::shared_ptr<OrderedDictionary<K, V, H, Q>>> : std::true_type {
  using Key = K;
  using Value = V;
  using Dictionary = OrderedDictionary<K, V, H, Q>;
};

template <class T>
concept Container = ListTraits<T>::value || MapTraits<T>::value;
template <class T>
concept DataObject = SharedTraits<T>::value && !Container<T>;

// A data class whose instances also travel as member names in a text form of their own (positions).
template <class T>
concept TextKeyed = requires(std::string_view text, const T& key) {
  { T::DeserializeJson(text) };
  { key.KeyText() } -> std::convertible_to<std::string>;
};

template <class E>
constexpr bool IsZero(E value) {
  return static_cast<std::underlying_type_t<E>>(value) == 0;
}

// Non-template helpers (Wire.cpp).
// Parses an enumeration text (member name) after its non-ASCII escapes; false after logging
// "Enum parse error " + the failure.
bool DecodeEnumText(std::string_view text, std::string& decoded);
void LogEnumParseError(std::string_view failure);
std::string EncodeEnumName(std::string_view name);
// A member name parsed as JSON text and wrapped in the JSON form; null when it does not parse.
Engine::ITovObjectPtr ParseKeyObject(std::string_view name);
[[noreturn]] void ThrowBadKey(std::string_view name);
Engine::JsonValuePtr NullValue();

template <class D>
D ToFloating(double number) {
  if constexpr (std::is_same_v<D, float>) {
    // Outside the float range the value becomes an infinity, never undefined behaviour.
    if (number > std::numeric_limits<float>::max()) return std::numeric_limits<float>::infinity();
    if (number < -std::numeric_limits<float>::max()) return -std::numeric_limits<float>::infinity();
  }
  return static_cast<D>(number);
}

}  // namespace detail

// ---- Reading --------------------------------------------------------------------------------------------

// Enumeration text: 0 for the empty text; a member name (case-sensitive) or a decimal number; anything
// else logs "Enum parse error " + the failure and gives 0.
template <Engine::NamedEnum E>
E ParseEnum(std::string_view text) {
  std::string decoded;
  if (text.find('\\') != std::string_view::npos) {
    if (!detail::DecodeEnumText(text, decoded)) return E{};
    text = decoded;
  }
  if (text.empty()) return E{};
  E value{};
  std::string failure;
  if (Engine::EnumTryParse(text, value, failure)) return value;
  detail::LogEnumParseError(failure);
  return E{};
}

// An object of data class T (null for a null source).
template <class T>
std::shared_ptr<T> ReadObject(const Engine::ITovObjectPtr& source) {
  if (!source) return nullptr;
  if constexpr (requires { typename T::WireFamily; }) {
    auto decoded = T::WireFamily::DeserializeJson(source);
    if constexpr (std::is_same_v<decltype(decoded), std::shared_ptr<T>>) {
      return decoded;
    } else {
      return std::dynamic_pointer_cast<T>(decoded);
    }
  } else {
    auto decoded = T::DeserializeJson(source);
    if constexpr (std::is_same_v<decltype(decoded), std::shared_ptr<T>>) {
      return decoded;
    } else {
      return std::dynamic_pointer_cast<T>(decoded);
    }
  }
}

template <class E>
List<E> ReadList(const Engine::ITovArray& array);

// A list element or map value.
template <class E>
E ReadElement(const Engine::ITovValuePtr& value) {
  if constexpr (detail::ListTraits<E>::value) {
    // A map value that is a list (the entities of each changed cell); a value that is no array is null.
    auto array = value ? value->Array() : nullptr;
    return array ? ReadList<typename detail::ListTraits<E>::Element>(*array) : nullptr;
  } else if constexpr (detail::DataObject<E>) {
    // An element that is not an object is kept, as null.
    return value ? ReadObject<typename detail::SharedTraits<E>::Element>(value->Obj()) : nullptr;
  } else if constexpr (std::is_same_v<E, Text>) {
    return value ? value->Str() : std::nullopt;
  } else if constexpr (std::is_same_v<E, std::string>) {
    return value ? value->Str().value_or(std::string()) : std::string();
  } else if constexpr (std::is_same_v<E, bool>) {
    return value ? value->Boolean() : false;
  } else if constexpr (std::is_same_v<E, std::int64_t>) {
    return value ? value->LongValue() : 0;
  } else if constexpr (std::is_same_v<E, std::int32_t>) {
    return value ? static_cast<std::int32_t>(value->LongValue()) : 0;
  } else if constexpr (std::is_floating_point_v<E>) {
    return value ? detail::ToFloating<E>(value->Number()) : E{};
  } else if constexpr (Engine::NamedEnum<E>) {
    return value ? ParseEnum<E>(value->Str().value_or(std::string())) : E{};
  } else {
    static_assert(detail::kAlwaysFalse<E>, "unsupported list element or map value kind");
  }
}

// A map member name as the map's key. A name that gives no position or data object fails the whole
// object (Wire::DecodeError): a map with an entry silently missing would be wrong data.
template <class K>
K ReadKey(const std::string& name) {
  if constexpr (std::is_same_v<K, std::string>) {
    return name;
  } else if constexpr (Engine::NamedEnum<K>) {
    return ParseEnum<K>(name);
  } else if constexpr (detail::DataObject<K>) {
    using T = typename detail::SharedTraits<K>::Element;
    std::shared_ptr<T> key;
    if constexpr (detail::TextKeyed<T>) {
      key = T::DeserializeJson(std::string_view(name));
    } else {
      key = ReadObject<T>(detail::ParseKeyObject(name));
    }
    if (!key) detail::ThrowBadKey(name);
    return key;
  } else {
    static_assert(detail::kAlwaysFalse<K>, "unsupported map key kind");
  }
}

template <class E>
List<E> ReadList(const Engine::ITovArray& array) {
  auto list = NewList<E>();
  const int length = array.Length();
  list->reserve(static_cast<std::size_t>(length));
  for (int i = 0; i < length; ++i) list->push_back(ReadElement<E>(array.Item(i)));
  return list;
}

template <class MapType>
MapType ReadMap(const Engine::ITovObject& object) {
  using Traits = detail::MapTraits<MapType>;
  auto map = std::make_shared<typename Traits::Dictionary>();
  // A later member with an equal key replaces an earlier one.
  for (const auto& [name, value] : object)
    map->Set(ReadKey<typename Traits::Key>(name), ReadElement<typename Traits::Value>(value));
  return map;
}

template <class M>
void ReadMember(const Engine::ITovObject& source, std::string_view key, M& out) {
  if constexpr (std::is_same_v<M, bool>) {
    out = source.GetBoolean(key);
  } else if constexpr (std::is_same_v<M, std::int64_t>) {
    out = source.GetLong(key);
  } else if constexpr (std::is_same_v<M, std::int32_t>) {
    out = static_cast<std::int32_t>(source.GetLong(key));
  } else if constexpr (std::is_floating_point_v<M>) {
    const double number = source.GetNumber(key);
    if (!std::isnan(number)) out = detail::ToFloating<M>(number);
  } else if constexpr (std::is_same_v<M, Text>) {
    // GetString cannot tell a missing key from an empty text; a text the wire did not carry (or carried as
    // null) stays absent, so it is not written back as "".
    const Engine::ITovValuePtr value = source.Get(key);
    if (value && value->Type() != Engine::TovValueType::Null) out = source.GetString(key);
  } else if constexpr (Engine::NamedEnum<M>) {
    out = ParseEnum<M>(source.GetString(key));
  } else if constexpr (detail::ListTraits<M>::value) {
    if (auto array = source.GetArray(key)) out = ReadList<typename detail::ListTraits<M>::Element>(*array);
  } else if constexpr (detail::MapTraits<M>::value) {
    if (auto object = source.GetObject(key)) out = ReadMap<M>(*object);
  } else if constexpr (detail::DataObject<M>) {
    if (auto object = source.GetObject(key)) out = ReadObject<typename detail::SharedTraits<M>::Element>(object);
  } else {
    static_assert(detail::kAlwaysFalse<M>, "unsupported field kind");
  }
}

// Reads every field of T (own fields, then the bases') from the source.
template <class T>
void ReadFields(T& target, const Engine::ITovObject& source) {
  ForEachField<T>([&](const auto& field) { ReadMember(source, field.key, target.*field.member); });
}

// The reader of a concrete class: null for a null source; otherwise a new instance with its fields read,
// then the class's after-read hook when it has one (OnDeserialized(source), or OnDeserialized()).
template <class T>
std::shared_ptr<T> ReadNew(const Engine::ITovObjectPtr& source) {
  if (!source) return nullptr;
  auto target = std::make_shared<T>();
  ReadFields(*target, *source);
  if constexpr (requires { target->OnDeserialized(source); }) {
    target->OnDeserialized(source);
  } else if constexpr (requires { target->OnDeserialized(); }) {
    target->OnDeserialized();
  }
  return target;
}

// ---- Writing --------------------------------------------------------------------------------------------

template <Engine::NamedEnum E>
std::string EnumText(E value) {
  return detail::EncodeEnumName(Engine::EnumToString(value));
}

template <class E>
Engine::JsonValue WriteElement(const E& value) {
  if constexpr (detail::DataObject<E>) {
    return value ? Engine::JsonValue::From(value->SerializeJson()) : Engine::JsonValue();
  } else if constexpr (std::is_same_v<E, Text>) {
    return value ? Engine::JsonValue::From(*value) : Engine::JsonValue();
  } else if constexpr (Engine::NamedEnum<E>) {
    return Engine::JsonValue::From(EnumText(value));
  } else {
    return Engine::JsonValue::From(value);
  }
}

template <class K>
std::string KeyName(const K& key) {
  if constexpr (std::is_same_v<K, std::string>) {
    return key;
  } else if constexpr (Engine::NamedEnum<K>) {
    return Engine::EnumToString(key);
  } else if constexpr (detail::TextKeyed<typename detail::SharedTraits<K>::Element>) {
    return key->KeyText();
  } else {
    // The key's JSON text; the printer escapes member names, so it reads back as the same key.
    return key->Serialize();
  }
}

template <class E>
Engine::JsonArrayPtr WriteList(const std::vector<E>& list) {
  auto array = Engine::JsonArray::Make();
  array->values.reserve(list.size());
  for (const auto& element : list) array->values.push_back(WriteElement(element));
  return array;
}

template <class K, class V, class H, class Q>
Engine::JsonObjectPtr WriteMap(const OrderedDictionary<K, V, H, Q>& map) {
  auto object = Engine::JsonObject::Make();
  for (const auto& [key, value] : map) {
    if constexpr (detail::SharedTraits<V>::value || std::is_same_v<V, Text>) {
      if (!value) continue;
    }
    if constexpr (detail::SharedTraits<K>::value) {
      if (!key) continue;
    }
    object->Add(KeyName(key), WriteElement(value));
  }
  return object;
}

// Adds the member under its condition: integers and numbers when not 0, booleans when true, texts and
// objects when present, enumerations when not 0, lists and maps when they exist.
template <class M>
void WriteMember(Engine::JsonObject& out, std::string_view key, const M& value) {
  if constexpr (std::is_same_v<M, bool>) {
    if (value) out.Add(std::string(key), true);
  } else if constexpr (std::is_arithmetic_v<M>) {
    if (value != 0) out.Add(std::string(key), value);
  } else if constexpr (std::is_same_v<M, Text>) {
    if (value) out.Add(std::string(key), *value);
  } else if constexpr (Engine::NamedEnum<M>) {
    if (!detail::IsZero(value)) out.Add(std::string(key), EnumText(value));
  } else if constexpr (detail::ListTraits<M>::value) {
    if (value) out.Add(std::string(key), WriteList(*value));
  } else if constexpr (detail::MapTraits<M>::value) {
    if (value) out.Add(std::string(key), WriteMap(*value));
  } else if constexpr (detail::DataObject<M>) {
    if (value) out.Add(std::string(key), value->SerializeJson());
  } else {
    static_assert(detail::kAlwaysFalse<M>, "unsupported field kind");
  }
}

template <class T>
void WriteFields(const T& source, Engine::JsonObject& out) {
  ForEachField<T>([&](const auto& field) { WriteMember(out, field.key, source.*field.member); });
}

// A class's JSON without a type key.
template <class T>
Engine::JsonObjectPtr Write(const T& source) {
  auto out = Engine::JsonObject::Make();
  WriteFields(source, *out);
  return out;
}

// A class's JSON with "_t" first.
template <class T>
Engine::JsonObjectPtr WriteTyped(const T& source, std::string_view typeKey) {
  auto out = Engine::JsonObject::Make();
  out->Add("_t", typeKey);
  WriteFields(source, *out);
  return out;
}

// The printed text of a writer's result; the empty text for none.
inline std::string Print(const Engine::JsonObjectPtr& json) { return json ? json->ToString() : std::string(); }

// ---- Equality and hashing -------------------------------------------------------------------------------

template <class M>
bool MemberEquals(const M& a, const M& b) {
  if constexpr (detail::Container<M>) {
    return a == b;  // the very same container, or both absent
  } else if constexpr (detail::DataObject<M>) {
    return NullSafeEquals(a, b);
  } else {
    return a == b;
  }
}

template <class M>
HashCode MemberHash(const M& value) {
  if constexpr (detail::Container<M>) {
    return IdentityHash(value.get());
  } else if constexpr (detail::DataObject<M>) {
    return ObjectHash(value);
  } else if constexpr (std::is_same_v<M, bool>) {
    return value ? 1 : 0;
  } else if constexpr (std::is_same_v<M, std::int64_t>) {
    return HashInt64(value);
  } else if constexpr (std::is_same_v<M, std::int32_t>) {
    return value;
  } else if constexpr (std::is_same_v<M, float>) {
    return HashFloat(value);
  } else if constexpr (std::is_same_v<M, double>) {
    return HashDouble(value);
  } else if constexpr (std::is_same_v<M, Text>) {
    return value ? HashText(*value) : 0;
  } else if constexpr (std::is_enum_v<M>) {
    return static_cast<HashCode>(static_cast<std::underlying_type_t<M>>(value));
  } else {
    static_assert(detail::kAlwaysFalse<M>, "unsupported field kind");
  }
}

// Every field equal (the bases' too).
template <class T>
bool FieldsEqual(const T& a, const T& b) {
  bool equal = true;
  ForEachField<T>([&](const auto& field) {
    if (equal) equal = MemberEquals(a.*field.member, b.*field.member);
  });
  return equal;
}

// The field hashes combined in member order, a null field contributing 0. Combined rather than XORed:
// equal objects still hash alike, but ids such as a cell's (city, x, y) no longer collapse onto a few
// values (x ^ y), which would turn registry lookups into scans.
template <class T>
HashCode FieldsHash(const T& source) {
  std::uint32_t hash = 0;
  ForEachField<T>([&](const auto& field) {
    hash = hash * 31u + static_cast<std::uint32_t>(MemberHash(source.*field.member));
  });
  return static_cast<HashCode>(hash);
}

}  // namespace Wire
