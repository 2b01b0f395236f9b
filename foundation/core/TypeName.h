#pragma once
// Class names as the wire and the log messages spell them. Every polymorphic class of the system derives
// (directly or not) from Engine::TypedObject and writes ENGINE_TYPE_NAME(ItsName) in its body, which gives it
//   static constexpr std::string_view kTypeName   (the name, usable without an instance: DecodeRouter<T>)
//   std::string_view TypeName() const override    (the name of the dynamic class: "... is not X, but Y")
// A demangled typeid is never used: its text differs between compilers and carries namespaces.

#include <memory>
#include <string>
#include <string_view>

#define ENGINE_TYPE_NAME(Name)                                 \
  static constexpr std::string_view kTypeName = #Name;         \
  std::string_view TypeName() const override { return kTypeName; }

namespace Engine {

// The common root of "any object" results (what a type-key decoder builds, "object" contexts): held by
// shared_ptr and tested with std::dynamic_pointer_cast.
class TypedObject {
 public:
  virtual ~TypedObject() = default;
  virtual std::string_view TypeName() const = 0;
  // The object's text; by default its class name, as an object without its own text shows itself.
  virtual std::string ToString() const { return std::string(TypeName()); }
};

}  // namespace Engine
