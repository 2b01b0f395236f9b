#pragma once
// Event channels. A channel holds an immutable list of handlers: subscribing or unsubscribing builds a new
// list from the current one and installs it with a compare-and-swap, retrying from the fresh list until the
// swap succeeds, so changes from several threads are never lost and nothing takes a lock. A trigger reads
// the list once and calls its handlers on the triggering thread: handlers added during a trigger are not
// called by it, handlers removed during it still are. An exception from a handler ends the trigger and
// reaches the caller.
//
// Handler identity: a handler is its target object plus its function, so a handler built anew for the same
// target and function is the same handler and unsubscribes the earlier one:
//   - a member function on an object:         {this, &Panel::OnMessage}
//   - a free function, or a lambda that captures nothing: the function itself (no target)
//   - a lambda given with its target:          {this, [this](int n) { ... }}  (target + the lambda's code)
//   - a lambda that captures state but names no target is equal only to itself (and to its copies), like a
//     fresh closure; keep the handler or the Subscription that Subscribe returns to remove it.
// Subscribe also returns a Subscription token that removes exactly that one subscription.

#include <array>
#include <atomic>
#include <charconv>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "foundation/core/TypeName.h"
#include "foundation/utils/EnumNames.h"

namespace event_detail {

template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

template <class T>
concept HasToString = requires(const T& t) {
  { t.ToString() } -> std::convertible_to<std::string>;
};
template <class T>
concept HasTypeName = requires(const T& t) {
  { t.TypeName() } -> std::convertible_to<std::string_view>;
};
template <class T>
concept HasStaticTypeName = requires {
  { T::kTypeName } -> std::convertible_to<std::string_view>;
};

// The text of an object as the log shows it: its own ToString(), else its class name.
template <class T>
std::string ObjectText(const T& object) {
  static_assert(sizeof(T) > 0, "the object's class must be complete where its text is logged");
  if constexpr (HasToString<T>) {
    return std::string(object.ToString());
  } else if constexpr (HasTypeName<T>) {
    return std::string(object.TypeName());
  } else if constexpr (HasStaticTypeName<T>) {
    return std::string(T::kTypeName);
  } else {
    return std::string();
  }
}

// The text of one trigger argument: booleans as True or False, null as nothing.
template <class T>
std::string ArgumentText(const T& value) {
  if constexpr (std::is_same_v<T, bool>) {
    return value ? "True" : "False";
  } else if constexpr (std::is_arithmetic_v<T>) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
  } else if constexpr (Engine::NamedEnum<T>) {
    return Engine::EnumToString(value);
  } else if constexpr (std::is_enum_v<T>) {
    return ArgumentText(static_cast<std::underlying_type_t<T>>(value));
  } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
    return std::string(std::string_view(value));
  } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
    return value ? *value : std::string();
  } else if constexpr (IsSharedPtr<T>::value) {
    return value ? ObjectText(*value) : std::string();
  } else if constexpr (std::is_pointer_v<T>) {
    return value ? ObjectText(*value) : std::string();
  } else {
    return ObjectText(value);
  }
}

// What makes two handlers equal: the target object and the function (its type, and its value when the
// function is a pointer). A handler that has neither is given a serial number and equals only its copies.
struct HandlerIdentity {
  static constexpr std::size_t kFunctionBytes = 2 * sizeof(void*);

  const void* target = nullptr;
  std::optional<std::type_index> function;
  std::array<unsigned char, kFunctionBytes> functionValue{};
  std::uint64_t serial = 0;

  bool operator==(const HandlerIdentity& other) const = default;
};

std::uint64_t NextSerial();

// The name of a channel's argument type in its ToString(): the runtime's names of the built-in types, else
// the class's own name.
template <class T>
struct TypeNameOf {
  static std::string Get() {
    if constexpr (HasStaticTypeName<T>) {
      return std::string(T::kTypeName);
    } else {
      return "Object";
    }
  }
};
template <> struct TypeNameOf<bool> { static std::string Get() { return "Boolean"; } };
template <> struct TypeNameOf<int> { static std::string Get() { return "Int32"; } };
template <> struct TypeNameOf<long> { static std::string Get() { return "Int64"; } };
template <> struct TypeNameOf<long long> { static std::string Get() { return "Int64"; } };
template <> struct TypeNameOf<float> { static std::string Get() { return "Single"; } };
template <> struct TypeNameOf<double> { static std::string Get() { return "Double"; } };
template <> struct TypeNameOf<std::string> { static std::string Get() { return "String"; } };
template <class T>
struct TypeNameOf<std::shared_ptr<T>> {
  static std::string Get() { return TypeNameOf<std::remove_const_t<T>>::Get(); }
};

template <class F>
std::array<unsigned char, HandlerIdentity::kFunctionBytes> ValueBytes(const F& function) {
  static_assert(sizeof(F) <= HandlerIdentity::kFunctionBytes, "function pointer wider than expected");
  std::array<unsigned char, HandlerIdentity::kFunctionBytes> bytes{};
  std::memcpy(bytes.data(), &function, sizeof(F));
  return bytes;
}

}  // namespace event_detail

// Who subscribes: used only in the subscription log line, and only read when that line is written.
class EventSubscriber {
 public:
  EventSubscriber() = default;
  EventSubscriber(std::nullptr_t) {}
  template <class T>
    requires std::is_class_v<T>
  EventSubscriber(const T* object) : object_(object), text_(object ? &TextOf<T> : nullptr) {}
  template <class T>
  EventSubscriber(const std::shared_ptr<T>& object) : EventSubscriber(static_cast<const T*>(object.get())) {}

  const void* Object() const { return object_; }
  // The subscriber's text; nothing for a null subscriber.
  std::string Text() const { return text_ ? text_(object_) : std::string(); }

 private:
  template <class T>
  static std::string TextOf(const void* object) {
    return event_detail::ObjectText(*static_cast<const T*>(object));
  }

  const void* object_ = nullptr;
  std::string (*text_)(const void*) = nullptr;
};

class EventListenerBase;

// Writes subscriptions and triggers of the channels that use it to the engine log, each kind only when its
// switch is on.
class EventLogger {
 public:
  EventLogger(bool logSubscribeUnsubscribe, bool logTrigger)
      : logSubscribeUnsubscribe(logSubscribeUnsubscribe), logTrigger(logTrigger) {}

  const bool logSubscribeUnsubscribe;
  const bool logTrigger;

  void OnSubscribe(const EventListenerBase& listener, const EventSubscriber& subscriber) const;
  void OnUnSubscribe(const EventListenerBase& listener, const EventSubscriber& subscriber) const;
  // "Event [name] >> a, b, c" with as many arguments as the trigger has.
  template <class... Args>
  void OnInvoke(const EventListenerBase& listener, const Args&... args) const {
    if (!logTrigger) return;
    std::vector<std::string> texts;
    texts.reserve(sizeof...(Args));
    (texts.push_back(event_detail::ArgumentText(args)), ...);
    WriteInvoke(listener, texts);
  }

 private:
  static void WriteInvoke(const EventListenerBase& listener, const std::vector<std::string>& arguments);
};

class EventListenerBase : public Engine::TypedObject {
 public:
  ENGINE_TYPE_NAME(EventListenerBase)

  // A null logger makes a channel that never logs.
  EventListenerBase(std::string eventName, std::shared_ptr<const EventLogger> eventLogger)
      : eventName(std::move(eventName)), eventLogger(std::move(eventLogger)) {}
  EventListenerBase(const EventListenerBase&) = delete;
  EventListenerBase& operator=(const EventListenerBase&) = delete;

  const std::string eventName;  // only for log lines
  const std::shared_ptr<const EventLogger> eventLogger;
};

// One handler: a callable plus the identity that unsubscribing compares.
template <class... Args>
class EventHandler {
 public:
  using Function = std::function<void(const Args&...)>;

  EventHandler() = default;
  EventHandler(std::nullptr_t) {}

  // A member function of a target object.
  template <class T, class Method>
    requires std::is_member_function_pointer_v<Method> && std::is_invocable_v<Method, T*, const Args&...>
  EventHandler(T* target, Method method) {
    if (target == nullptr || method == nullptr) return;
    function_ = [target, method](const Args&... args) { std::invoke(method, target, args...); };
    identity_.target = target;
    identity_.function = std::type_index(typeid(Method));
    identity_.functionValue = event_detail::ValueBytes(method);
  }

  // A callable on behalf of a target object: the same target and the same code make the same handler.
  template <class F>
    requires(!std::is_member_function_pointer_v<std::decay_t<F>>) &&
            std::is_invocable_v<std::decay_t<F>&, const Args&...>
  EventHandler(const void* target, F&& function) {
    using Callable = std::decay_t<F>;
    if constexpr (std::is_pointer_v<Callable>) {
      if (function == nullptr) return;
      identity_.functionValue = event_detail::ValueBytes(function);
      identity_.function = std::type_index(typeid(Callable));
    } else if constexpr (std::is_empty_v<Callable>) {
      identity_.function = std::type_index(typeid(Callable));
    } else {
      if (target != nullptr) {
        identity_.function = std::type_index(typeid(Callable));
      } else {
        identity_.serial = event_detail::NextSerial();  // a closure with state: equal only to itself
      }
    }
    identity_.target = target;
    function_ = std::forward<F>(function);
  }

  // A free function, or a callable without a target (see the file comment for its identity).
  template <class F>
    requires(!std::is_same_v<std::decay_t<F>, EventHandler> && !std::is_same_v<std::decay_t<F>, std::nullptr_t> &&
             !std::is_member_function_pointer_v<std::decay_t<F>> &&
             std::is_invocable_v<std::decay_t<F>&, const Args&...>)
  EventHandler(F&& function) : EventHandler(static_cast<const void*>(nullptr), std::forward<F>(function)) {}

  explicit operator bool() const { return static_cast<bool>(function_); }
  bool operator==(const EventHandler& other) const { return identity_ == other.identity_; }

  void operator()(const Args&... args) const { function_(args...); }

 private:
  Function function_;
  event_detail::HandlerIdentity identity_;
};

// Names one subscription of one channel; UnSubscribe with it removes exactly that one.
struct Subscription {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const Subscription&) const = default;
};

// A channel whose handlers take Args (none to three).
template <class... Args>
class EventListener : public EventListenerBase {
  static_assert(sizeof...(Args) <= 3, "channels carry at most three arguments");

 public:
  ENGINE_TYPE_NAME(EventListener)

  using Handler = EventHandler<Args...>;

  using EventListenerBase::EventListenerBase;

  // Adds the handler at the end of the list (a handler added twice is called twice). The subscriber only
  // appears in the log line. Safe from any thread.
  Subscription Subscribe(const EventSubscriber& subscriber, Handler handler) {
    Subscription subscription;
    if (handler) {
      subscription.id = event_detail::NextSerial();
      auto entry = std::make_shared<const Entry>(Entry{subscription.id, std::move(handler)});
      Update([&entry](const List* current) -> std::optional<std::shared_ptr<const List>> {
        auto next = std::make_shared<List>();
        if (current != nullptr) {
          next->reserve(current->size() + 1);
          next->assign(current->begin(), current->end());
        }
        next->push_back(entry);
        return std::shared_ptr<const List>(std::move(next));
      });
    }
    if (eventLogger) eventLogger->OnSubscribe(*this, subscriber);
    return subscription;
  }

  // Removes the last added handler equal to this one; an absent handler leaves the list as it is.
  void UnSubscribe(const EventSubscriber& subscriber, const Handler& handler) {
    if (handler) {
      RemoveLast([&handler](const Entry& entry) { return entry.handler == handler; });
    }
    if (eventLogger) eventLogger->OnUnSubscribe(*this, subscriber);
  }

  void UnSubscribe(const EventSubscriber& subscriber, Subscription subscription) {
    if (subscription) {
      RemoveLast([subscription](const Entry& entry) { return entry.id == subscription.id; });
    }
    if (eventLogger) eventLogger->OnUnSubscribe(*this, subscriber);
  }

  // Calls every handler of the list as it stands now, in the order they were added, on this thread.
  void Trigger(const Args&... args) const {
    if (eventLogger) eventLogger->OnInvoke(*this, args...);
    const std::shared_ptr<const List> list = Event.load(std::memory_order_acquire);
    if (!list) return;
    for (const auto& entry : *list) entry->handler(args...);
  }

  // The number of handlers in the list.
  std::size_t Count() const {
    const std::shared_ptr<const List> list = Event.load(std::memory_order_acquire);
    return list ? list->size() : 0;
  }

  // Tests only: drops every handler, so one test's subscriptions cannot reach the next.
  void RemoveAllForTesting() { Event.store(nullptr, std::memory_order_release); }

  // The one-argument form shows its argument type and handler count: "EventListener<Int32>{2} invocations".
  std::string ToString() const override {
    if constexpr (sizeof...(Args) != 1) {
      return EventListenerBase::ToString();
    } else {
      std::string text = "EventListener<" + event_detail::TypeNameOf<std::decay_t<Args>...>::Get() + ">";
      const std::size_t count = Count();
      if (count == 0) return text + "{0 delegates}";
      return text + "{" + std::to_string(count) + "} invocations";
    }
  }

 private:
  struct Entry {
    std::uint64_t id;
    Handler handler;
  };
  // Entries are shared between successive lists, so a change copies pointers, not callables.
  using List = std::vector<std::shared_ptr<const Entry>>;

  // Builds the next list from the current one and swaps it in, retrying from the list another thread
  // installed meanwhile. make() answers nullopt when the list stays as it is.
  template <class Make>
  void Update(Make make) {
    std::shared_ptr<const List> current = Event.load(std::memory_order_acquire);
    for (;;) {
      std::optional<std::shared_ptr<const List>> next = make(current.get());
      if (!next) return;
      if (Event.compare_exchange_weak(current, std::move(*next), std::memory_order_acq_rel,
                                      std::memory_order_acquire)) {
        return;
      }
    }
  }

  template <class Match>
  void RemoveLast(Match match) {
    Update([&match](const List* current) -> std::optional<std::shared_ptr<const List>> {
      if (current == nullptr) return std::nullopt;
      for (std::size_t i = current->size(); i-- > 0;) {
        if (!match(*(*current)[i])) continue;
        if (current->size() == 1) return std::shared_ptr<const List>();  // no handlers is the null list
        auto next = std::make_shared<List>();
        next->reserve(current->size() - 1);
        const auto at = current->begin() + static_cast<std::ptrdiff_t>(i);
        next->insert(next->end(), current->begin(), at);
        next->insert(next->end(), at + 1, current->end());
        return std::shared_ptr<const List>(std::move(next));
      }
      return std::nullopt;
    });
  }

  std::atomic<std::shared_ptr<const List>> Event;  // null when there are no handlers
};
