/*
 * Holds a tree of values read from JSON or from a decoded message and prints it back as JSON. An
 * object or array comes in two forms: a general one, with a map or vector of shared DataValues,
 * and a compact one, whose entries and slots lie in the DataArena of its message. Readers such as
 * GetLong answer straight from the slots; the first write, or a call to Map or Values, runs
 * Materialize, which builds the general form and stays there. DataArena hands out raw compact
 * storage, and DataBuilder fills it and removes repeated keys before the object is read. Values
 * given to callers keep the whole message alive, while values stored inside it refer back weakly,
 * so that a message can't own itself.
 */
#include "foundation/json/DataValue.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <new>
#include <stdexcept>

#include "platform/Log.h"

namespace Engine {
namespace {

// The longest int64 text, -9223372036854775808, has 20 characters, so the conversion always fits
// the buffer and its error code needs no check.
void AppendInteger(std::string& out, std::int64_t value) {
  char buf[24];
  auto result = std::to_chars(buf, buf + sizeof buf, value);
  out.append(buf, result.ptr);
}

std::string IntegerText(std::int64_t value) {
  std::string out;
  AppendInteger(out, value);
  return out;
}

// A slot's Str view: an integer's digits, a boolean's "True" / "False", a text; nothing for the rest.
std::optional<std::string> SlotStr(const detail::DataSlot& slot) {
  switch (slot.kind) {
    case detail::SlotKind::Integer: return IntegerText(slot.integer);
    case detail::SlotKind::Boolean: return std::string(slot.boolean ? "True" : "False");
    case detail::SlotKind::Text: return std::string(slot.TextView());
    // A real lands here too: it has no Str view, so GetString on a compact entry holding 2.5 gives
    // an empty string.
    default: return std::nullopt;
  }
}

// The compact counterpart of DataValue::DoAppendJson. The two must write the same text for the
// same value, or an object's JSON would change once Materialize has run. That includes the quoted
// booleans and the line break after a text.
void AppendSlotJson(std::string& builder, const detail::DataSlot& slot) {
  switch (slot.kind) {
    case detail::SlotKind::Missing: builder += "null"; return;
    case detail::SlotKind::Integer: AppendInteger(builder, slot.integer); return;
    case detail::SlotKind::Real: JsonValue::AppendNumberText(builder, slot.real); return;
    case detail::SlotKind::Boolean: builder += slot.boolean ? "\"True\"" : "\"False\""; return;
    case detail::SlotKind::Text:
      JsonObject::AppendKeyText(builder, slot.TextView());
      builder += '\n';
      return;
    case detail::SlotKind::Object: slot.object->toJson(builder); return;
    case detail::SlotKind::Array: slot.array->AppendJson(builder); return;
  }
}

// A key's hash spread over the index: the high half picks the home slot, the low half is the slot's tag.
inline std::uint64_t KeySpread(std::string_view key) {
  // Multiplying by an odd constant carries the low bits of the hash into the high half, which is
  // the half that KeyHome reads. No two hashes give the same product, so nothing is lost.
  return static_cast<std::uint64_t>(std::hash<std::string_view>{}(key)) * 0x9E3779B97F4A7C15ull;
}
// The result isn't limited to the index size; callers mask it with indexMask_.
inline std::size_t KeyHome(std::uint64_t spread) { return static_cast<std::size_t>(spread >> 32); }
// An index slot is one 64-bit word: the tag in the high 32 bits, the entry's number in the low 32.
// Numbers count from 1, so a used slot is never 0 even when its tag is 0, and 0 can mean empty.
// The third entry is stored as tag | 3 and found at entries_[2].
constexpr std::uint64_t kTagMask = ~static_cast<std::uint64_t>(0xFFFFFFFFu);
inline std::uint64_t KeyTag(std::uint64_t spread) { return spread << 32; }
inline std::uint32_t EntryNumber(std::uint64_t slot) { return static_cast<std::uint32_t>(slot); }

ITovValuePtr Convert(const JsonValue& json, int depth);

// Gives an empty object for null JSON. The depth limit bounds the recursion between this function
// and Convert: the root is at depth 0, its values at 1, and a container at kMaxDepth still passes
// while one level deeper throws.
DataObjectPtr ConvertObject(const JsonObject* json, int depth) {
  if (depth > TovDataFactory::kMaxDepth) throw std::length_error("TovDataFactory: JSON nested too deeply");
  auto object = std::make_shared<DataObject>(json ? json->Count() : 0);
  if (json) {
    TovMap& map = object->Map();
    for (const auto& [key, value] : *json) map.Set(key, Convert(value, depth + 1));
  }
  return object;
}

// JSON null becomes a null pointer rather than a DataValue, so maps and vectors built here can
// hold null pointers, and their readers have to expect them.
ITovValuePtr Convert(const JsonValue& json, int depth) {
  switch (json.Type()) {
    case JsonValueType::String:
      return std::make_shared<DataValue>(json.Str());
    case JsonValueType::Number:
      return std::make_shared<DataValue>(json.Number());
    case JsonValueType::Long:
      return std::make_shared<DataValue>(json.Long());
    case JsonValueType::Ulong:
      // Kind Long holds int64; a larger unsigned number keeps at least its magnitude as a real.
      if (json.Ulong() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        return std::make_shared<DataValue>(static_cast<double>(json.Ulong()));
      return std::make_shared<DataValue>(static_cast<std::int64_t>(json.Ulong()));
    case JsonValueType::Object:
      return std::make_shared<DataValue>(ITovObjectPtr(ConvertObject(json.ObjectPtr(), depth)));
    case JsonValueType::Array: {
      // Scalars aren't checked, since they don't recurse. Objects are checked in ConvertObject, so
      // arrays need their own test here.
      if (depth > TovDataFactory::kMaxDepth) throw std::length_error("TovDataFactory: JSON nested too deeply");
      std::vector<ITovValuePtr> items;
      if (const JsonArray* array = json.ArrayPtr()) {
        items.reserve(array->values.size());
        for (const auto& item : array->values) items.push_back(Convert(item, depth + 1));
      }
      return std::make_shared<DataValue>(ITovArrayPtr(std::make_shared<DataArray>(std::move(items))));
    }
    case JsonValueType::Boolean:
      return std::make_shared<DataValue>(json.Boolean());
    case JsonValueType::Null:
      return nullptr;
  }
  // Reached only when the type is none of the enumerators handled above.
  throw std::out_of_range("TovDataFactory.CreateValueFromJson: unknown JSON value type");
}

}  // namespace

// ---- DataValue ----

DataValue::DataValue(std::int64_t value)
    : number_(static_cast<double>(value)), long_(value), type_(TovValueType::Long), digits_(true) {}

// A value made from an integer stores no text. While digits_ is set, the text is made from long_
// at each call, which saves a string for the many integers that are never read as text.
std::optional<std::string> DataValue::Str() const {
  if (digits_) return IntegerText(long_);
  return str_;
}

// Changes only the integer. After SetLongValue(7) on a value made from 5, long_ is 7, while Str
// still gives "5" and number_ is still 5.0. The text must be fixed before long_ is overwritten,
// because until then Str derives it from long_.
void DataValue::SetLongValue(std::int64_t value) {
  if (digits_) {  // the text keeps the digits of the value it was made from
    str_ = IntegerText(long_);
    digits_ = false;
  }
  long_ = value;
}

// Keeps the bytes twice: as an array of values for the general interface and as the raw vector in
// bytes_. The vector is moved last, after the loop has read it.
DataValue::DataValue(std::vector<std::int8_t> bytes) : type_(TovValueType::Array) {
  std::vector<ITovValuePtr> items;
  items.reserve(bytes.size());
  for (std::int8_t b : bytes) items.push_back(std::make_shared<DataValue>(static_cast<std::int32_t>(b)));
  array_ = std::make_shared<DataArray>(std::move(items));
  bytes_ = std::make_shared<const std::vector<std::int8_t>>(std::move(bytes));
}

DataValue::DataValue(const std::vector<bool>& values) : type_(TovValueType::Array) {
  std::vector<ITovValuePtr> items;
  items.reserve(values.size());
  // The loop variable must be a plain bool: vector<bool> yields proxy objects, and auto would pass
  // the proxy on to make_shared.
  for (bool b : values) items.push_back(std::make_shared<DataValue>(b));
  array_ = std::make_shared<DataArray>(std::move(items));
}

DataValue::DataValue(const std::vector<std::string>& texts) : type_(TovValueType::Array) {
  std::vector<ITovValuePtr> items;
  items.reserve(texts.size());
  for (const auto& text : texts) items.push_back(std::make_shared<DataValue>(text));
  array_ = std::make_shared<DataArray>(std::move(items));
}

std::int64_t DataValue::RealToLong(double value) {
  if (std::isnan(value)) return 0;
  // Narrowing a double beyond the float range is undefined in C++; such values saturate below anyway.
  double narrowed = std::fabs(value) > std::numeric_limits<float>::max()
                        ? std::copysign(std::numeric_limits<double>::infinity(), value)
                        : static_cast<double>(static_cast<float>(value));
  narrowed = std::nearbyint(narrowed);  // the default rounding mode: halves to even
  constexpr double kMin = std::numeric_limits<std::int32_t>::min();
  constexpr double kMax = std::numeric_limits<std::int32_t>::max();
  // Both limits are tested before the cast, since narrowed may be infinite here and casting that
  // to an integer is undefined.
  if (narrowed <= kMin) return std::numeric_limits<std::int32_t>::min();
  if (narrowed >= kMax) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int64_t>(narrowed);
}

ITovFactoryPtr DataValue::GetFactory() const { return std::make_shared<TovDataFactory>(); }

// Prints by type. Containers are fetched through Obj and Array rather than from the members,
// because a value kept inside its message must first lock the arena; if the message is gone, they
// answer null and "null" is written.
void DataValue::DoAppendJson(std::string& builder) const {
  switch (type_) {
    case TovValueType::String:
      JsonObject::AppendKeyText(builder, str_ ? std::string_view(*str_) : std::string_view());
      builder += '\n';
      return;
    case TovValueType::Number:
      JsonValue::AppendNumberText(builder, number_);
      return;
    case TovValueType::Long:
    case TovValueType::Ulong:
      AppendInteger(builder, long_);
      return;
    case TovValueType::Object:
      if (auto obj = Obj()) {
        obj->toJson(builder);
      } else {
        builder += "null";
      }
      return;
    case TovValueType::Array: {
      const ITovArrayPtr array = Array();  // of a value kept inside its message: held while printed
      // A DataArray prints itself, which for a compact one reads the slots directly. Going through
      // Item, as for other array classes below, would build a DataValue for each element.
      if (const auto* data = dynamic_cast<const DataArray*>(array.get())) {
        data->AppendJson(builder);
      } else if (array) {
        builder += "[\n";
        const int length = array->Length();
        for (int i = 0; i < length; ++i) {
          if (i > 0) builder += ',';
          auto item = array->Item(i);
          if (item) {
            item->toJson(builder);
          } else {
            builder += "null";
          }
        }
        builder += "]\n";
      } else {
        builder += "null";
      }
      return;
    }
    case TovValueType::Boolean:
      builder += boolean_ ? "\"True\"" : "\"False\"";
      return;
    case TovValueType::Null:
      return;
  }
  throw std::out_of_range("DataValue.toJson: unknown value type");
}

// For an inner value obj_ is a bare pointer into the arena. Locking arena_ first proves the
// message still exists, and the returned pointer shares the arena's ownership, so the object can't
// vanish while the caller holds it. Once the message is gone the answer is null.
ITovObjectPtr DataValue::Obj() const {
  if (!innerObj_) return obj_;
  auto owner = arena_.lock();
  return owner ? ITovObjectPtr(owner, obj_.get()) : nullptr;
}

ITovArrayPtr DataValue::Array() const {
  if (!innerArray_) return array_;
  auto owner = arena_.lock();
  return owner ? ITovArrayPtr(owner, array_.get()) : nullptr;
}

// Builds a new DataValue from a slot. With inner false the value is meant for a caller and holds
// the message; with inner true it is to be stored in one of the message's own containers. A strong
// pointer there would make a cycle: arena, kept object, map, value, arena.
ITovValuePtr DataValue::FromSlot(const detail::DataSlot& slot, detail::DataArena* arena, bool inner) {
  switch (slot.kind) {
    case detail::SlotKind::Missing: return nullptr;
    case detail::SlotKind::Integer: return std::make_shared<DataValue>(slot.integer);
    case detail::SlotKind::Real: return std::make_shared<DataValue>(slot.real);
    case detail::SlotKind::Boolean: return std::make_shared<DataValue>(slot.boolean);
    case detail::SlotKind::Text: return std::make_shared<DataValue>(std::string(slot.TextView()));
    case detail::SlotKind::Object: {
      auto value = std::make_shared<DataValue>(
          inner ? ITovObjectPtr(ITovObjectPtr(), slot.object) : ITovObjectPtr(arena->Share(slot.object)));
      // The pointer made above aliases an empty shared_ptr, so it has an address but owns nothing.
      // The flag sends later reads through the lock in Obj.
      if (inner) {
        value->innerObj_ = true;
        value->arena_ = arena->weak_from_this();
      }
      return value;
    }
    case detail::SlotKind::Array: {
      auto value = std::make_shared<DataValue>(
          inner ? ITovArrayPtr(ITovArrayPtr(), slot.array) : ITovArrayPtr(arena->Share(slot.array)));
      if (inner) {
        value->innerArray_ = true;
        value->arena_ = arena->weak_from_this();
      }
      if (const std::int8_t* bytes = slot.array->bytes_)
        value->bytes_ = std::make_shared<const std::vector<std::int8_t>>(bytes, bytes + slot.array->count_);
      return value;
    }
  }
  return nullptr;
}

// Tells whether the value holds a strong pointer to an object or array of this arena. Inner values
// answer false, as they already refer back weakly, and so do containers of another message or of
// none.
bool DataValue::RefersInto(const detail::DataArena* arena) const {
  if (type_ == TovValueType::Object && !innerObj_)
    if (const auto* o = dynamic_cast<const DataObject*>(obj_.get())) return o->arena_ == arena;
  if (type_ == TovValueType::Array && !innerArray_)
    if (const auto* a = dynamic_cast<const DataArray*>(array_.get())) return a->arena_ == arena;
  return false;
}

// Turns strong pointers into this arena into unowned ones. It is meant for a copy that is about to
// be stored in the message, and it relies on something else keeping the arena alive during the
// call. The weak reference set first is what Obj and Array lock afterwards.
void DataValue::MakeInner(detail::DataArena* arena) {
  arena_ = arena->weak_from_this();
  if (const auto* o = dynamic_cast<const DataObject*>(obj_.get()); o && o->arena_ == arena && !innerObj_) {
    obj_ = ITovObjectPtr(ITovObjectPtr(), obj_.get());
    innerObj_ = true;
  }
  if (const auto* a = dynamic_cast<const DataArray*>(array_.get()); a && a->arena_ == arena && !innerArray_) {
    array_ = ITovArrayPtr(ITovArrayPtr(), array_.get());
    innerArray_ = true;
  }
}

// ---- The arena of a decoded message ----

namespace detail {

// Blocks are four times the expected size, held between 1 KiB and 1 MiB: 100 gives 1024, 10000
// gives 40000, and 1000000 gives 1048576. The arena keeps the schema set because entry keys can be
// views into it.
DataArena::DataArena(std::size_t expected, std::shared_ptr<const TovSchemasResponse> schemas)
    : blocks_(std::clamp<std::size_t>(expected * 4, 1024, 1024 * 1024)), schemas_(std::move(schemas)) {}

// Runs destructors only for containers that were materialized, since those own a map or vector on
// the heap. Compact ones use arena memory alone and go with the blocks, which are freed after this
// body as a member.
DataArena::~DataArena() {
  for (DataObject* object : keptObjects_) object->~DataObject();
  for (DataArray* array : keptArrays_) array->~DataArray();
}

DataObject* DataArena::NewObject(std::size_t capacity) {
  // The limit, 2^30 - 1 entries, keeps the index at no more than 2^31 slots, so its mask and the
  // entry numbers fit in 32 bits.
  if (capacity > std::numeric_limits<std::uint32_t>::max() / 4)
    throw std::length_error("DataObject: too many entries");
  // Not zeroed first: every member has its initialiser.
  auto* object = new (Take(sizeof(DataObject), alignof(DataObject))) DataObject;
  object->arena_ = this;
  object->compact_ = true;
  object->capacity_ = static_cast<std::uint32_t>(capacity);
  // Raw memory: only the first count_ entries are valid, and readers must stop there.
  object->entries_ = static_cast<DataEntry*>(Take(capacity * sizeof(DataEntry), alignof(DataEntry)));
  if (capacity >= DataObject::kIndexFrom) {
    // The smallest power of two, from 32 up, that is at least twice the capacity plus two. A
    // capacity of 100 needs 202 and gets 256 slots with mask 255. The index is thus always less
    // than half full, and a probe is sure to meet an empty slot.
    std::size_t slots = 32;
    while (slots < capacity * 2 + 2) slots *= 2;
    object->index_ = static_cast<std::uint64_t*>(Take(slots * sizeof(std::uint64_t), alignof(std::uint64_t)));
    // Arena memory comes with arbitrary content, and a zero slot is what marks the end of a probe.
    std::memset(object->index_, 0, slots * sizeof(std::uint64_t));
    object->indexMask_ = static_cast<std::uint32_t>(slots - 1);
  }
  return object;
}

// The length is final at once, but the slots are raw memory. The caller must fill every one
// through DataBuilder::Items before the array is read or printed.
DataArray* DataArena::NewArray(std::size_t count) {
  if (count > std::numeric_limits<std::uint32_t>::max()) throw std::length_error("DataArray: too many items");
  auto* array = new (Take(sizeof(DataArray), alignof(DataArray))) DataArray;
  array->arena_ = this;
  array->compact_ = true;
  array->count_ = static_cast<std::uint32_t>(count);
  array->items_ = static_cast<DataSlot*>(Take(count * sizeof(DataSlot), alignof(DataSlot)));
  return array;
}

// Registers an object whose destructor the arena must run. Materialize calls this once per object,
// as it returns early afterwards; a second entry would destroy the object twice. The lock covers
// the list, not the object's own change of form.
void DataArena::Keep(DataObject* object) {
  std::lock_guard lock(keptMutex_);
  keptObjects_.push_back(object);
}

void DataArena::Keep(DataArray* array) {
  std::lock_guard lock(keptMutex_);
  keptArrays_.push_back(array);
}

namespace {

// Keys of a schema's fields are views into the schema set, so the same key usually lies at the same place.
inline bool SameKey(const DataEntry& entry, std::string_view key) {
  const std::size_t n = key.size();
  // The cheap tests come first: length, then address, then first character, and only then memcmp.
  // The test for n == 0 must precede the character test, because an empty key has no first
  // character to read.
  return entry.keySize == n &&
         (n == 0 || entry.key == key.data() ||
          (entry.key[0] == key[0] && std::memcmp(entry.key, key.data(), n) == 0));
}

}  // namespace

// Adds an entry or, for a key already present, replaces its value in place, so the last value wins
// at the first position. The key's characters aren't copied: the memory behind them must live as
// long as the object does.
void DataBuilder::Put(DataObject& object, std::string_view key, const DataSlot& value) {
  const auto size = static_cast<std::uint32_t>(key.size());
  if (object.index_ == nullptr) {
    for (std::uint32_t i = 0; i < object.count_; ++i) {
      if (SameKey(object.entries_[i], key)) {
        object.entries_[i].value = value;
        return;
      }
    }
    if (object.count_ == object.capacity_) throw std::length_error("DataObject: more entries than room");
    object.entries_[object.count_++] = DataEntry{key.data(), size, value};
    return;
  }
  const std::uint64_t spread = KeySpread(key);
  const std::uint64_t tag = KeyTag(spread);
  for (std::size_t slot = KeyHome(spread) & object.indexMask_;; slot = (slot + 1) & object.indexMask_) {
    const std::uint64_t s = object.index_[slot];
    if (s == 0) {
      // Checked only once the key is known to be new, so replacing a value works in a full object.
      if (object.count_ == object.capacity_) throw std::length_error("DataObject: more entries than room");
      object.entries_[object.count_++] = DataEntry{key.data(), size, value};
      // count_ has already been raised, so it is the new entry's number counted from 1: the first
      // entry is stored as tag | 1.
      object.index_[slot] = tag | object.count_;
      return;
    }
    // Comparing tags first avoids reading the entry's key for nearly all slots that belong to
    // other keys.
    if ((s & kTagMask) == tag && SameKey(object.entries_[EntryNumber(s) - 1], key)) {
      object.entries_[EntryNumber(s) - 1].value = value;
      return;
    }
  }
}

// Builds the index for entries written straight into entries_, and removes repeated keys on the
// way. The index must still be all zero: an entry already in it would be taken for a repeat of
// itself and left out of the count.
void DataBuilder::Index(DataObject& object) {
  if (object.index_ == nullptr) return;
  const std::uint32_t n = object.count_;
  const std::uint32_t mask = object.indexMask_;
  DataEntry* entries = object.entries_;
  std::uint64_t* index = object.index_;
  // The spread hashes of the next kAhead entries, the home slot of each asked for from memory as its entry
  // comes into the window.
  constexpr std::uint32_t kAhead = 8;
  // A ring of eight hashes. Step j reads ahead[j % 8] before putting the hash of entry j + 8 in
  // the same place: step 3 uses ahead[3], then stores the hash of entry 11 there.
  std::uint64_t ahead[kAhead];
  for (std::uint32_t i = 0; i < n && i < kAhead; ++i) {
    ahead[i] = KeySpread(entries[i].Key());
    __builtin_prefetch(index + (KeyHome(ahead[i]) & mask));
  }
  std::uint32_t kept = 0;  // entries whose key came first; a repeated one gives its value to the first
  for (std::uint32_t j = 0; j < n; ++j) {
    const std::uint64_t spread = ahead[j % kAhead];
    if (j + kAhead < n) {
      const std::uint64_t next = KeySpread(entries[j + kAhead].Key());
      ahead[j % kAhead] = next;
      __builtin_prefetch(index + (KeyHome(next) & mask));
    }
    const std::uint64_t tag = KeyTag(spread);
    const DataEntry entry = entries[j];
    for (std::size_t slot = KeyHome(spread) & mask;; slot = (slot + 1) & mask) {
      const std::uint64_t s = index[slot];
      if (s == 0) {
        // kept never exceeds j, so this writes only over entries already read. For keys a, b, a, c
        // the second a gives its value to entry 0, c moves from position 3 to 2, and the count
        // ends at 3.
        entries[kept] = entry;
        index[slot] = tag | ++kept;
        break;
      }
      if ((s & kTagMask) == tag && SameKey(entries[EntryNumber(s) - 1], entry.Key())) {
        entries[EntryNumber(s) - 1].value = entry.value;
        break;
      }
    }
  }
  object.count_ = kept;
}

// Finishes an object whose entries were written directly, before anyone reads it. Without an index
// it compares each key with those kept so far, which is quadratic but limited to objects below
// kIndexFrom. Entries a=1, b=2, a=3 become a=3, b=2.
void DataBuilder::Settle(DataObject& object) {
  if (object.index_ != nullptr) {
    Index(object);
    return;
  }
  DataEntry* entries = object.entries_;
  std::uint32_t kept = 0;
  for (std::uint32_t j = 0; j < object.count_; ++j) {
    const DataEntry entry = entries[j];
    std::uint32_t k = 0;
    while (k < kept && !SameKey(entries[k], entry.Key())) ++k;
    if (k < kept) {
      entries[k].value = entry.value;
    } else {
      entries[kept++] = entry;
    }
  }
  object.count_ = kept;
}

bool DataBuilder::Contains(const DataObject& object, std::string_view key) { return object.FindSlot(key) != nullptr; }

DataSlot* DataBuilder::Items(DataArray& array) { return array.items_; }

// The bytes aren't copied here. They must stay valid for as long as the array and number at least
// count_, since FromSlot later copies that many.
void DataBuilder::SetBytes(DataArray& array, const std::int8_t* bytes) { array.bytes_ = bytes; }

}  // namespace detail

// Enumerates a decoded object's entries (or, once it has turned into the general form, its map); it keeps
// the object alive.
class DataCompactEnumerator final : public ITovObjectEnumerator {
 public:
  explicit DataCompactEnumerator(std::shared_ptr<const DataObject> object) : object_(std::move(object)) {}
  bool MoveNext() override {
    // next_ counts the entries already passed, so Current reads at next_ - 1 and is valid only
    // after MoveNext has returned true.
    if (next_ >= object_->Count()) return false;
    ++next_;
    return true;
  }
  TovEntry Current() const override {
    // Tested at each call, because a write to the object between two steps can turn it into the
    // general form.
    if (!object_->compact_) {
      const auto& entry = object_->map_.EntryAt(next_ - 1);
      return {entry.first, entry.second};
    }
    const detail::DataEntry& entry = object_->entries_[next_ - 1];
    return {std::string(entry.Key()), DataValue::FromSlot(entry.value, object_->arena_)};
  }

 private:
  std::shared_ptr<const DataObject> object_;
  std::size_t next_ = 0;
};

// ---- DataObject ----

const detail::DataSlot* DataObject::FindSlot(std::string_view key) const {
  if (index_ == nullptr) {
    // Small objects have no index and are searched in entry order.
    for (std::uint32_t i = 0; i < count_; ++i)
      if (entries_[i].Key() == key) return &entries_[i].value;
    return nullptr;
  }
  const std::uint64_t spread = KeySpread(key);
  const std::uint64_t tag = KeyTag(spread);
  for (std::size_t slot = KeyHome(spread) & indexMask_;; slot = (slot + 1) & indexMask_) {
    const std::uint64_t s = index_[slot];
    // An empty slot proves the key absent: insertion takes the first empty slot on the same path,
    // and neither Put nor Index clears a used one.
    if (s == 0) return nullptr;
    if ((s & kTagMask) == tag && entries_[EntryNumber(s) - 1].Key() == key)
      return &entries_[EntryNumber(s) - 1].value;
  }
}

// In compact form each call builds a new DataValue, so changing the returned value's integer
// doesn't change the object. In general form the stored pointer itself is returned.
ITovValuePtr DataObject::Find(std::string_view key) const {
  if (compact_) {
    const detail::DataSlot* slot = FindSlot(key);
    return slot ? DataValue::FromSlot(*slot, arena_) : nullptr;
  }
  const ITovValuePtr* value = map_.Find(key);
  return value ? *value : nullptr;
}

// Switches to the general form, even from const readers such as Map() const. The map is built
// completely before compact_ changes, because FromSlot may throw and the object must then still be
// readable. Nested containers aren't converted: their values point at the same arena objects,
// which stay compact until they are changed themselves.
void DataObject::Materialize() const {
  if (!compact_) return;
  TovMap map;
  map.reserve(count_);
  for (std::uint32_t i = 0; i < count_; ++i)
    map.Set(std::string(entries_[i].Key()), DataValue::FromSlot(entries_[i].value, arena_, true));
  map_ = std::move(map);
  compact_ = false;
  arena_->Keep(const_cast<DataObject*>(this));
}

// The common path of the Add methods. Materialize comes first, since map_ isn't read while the
// object is compact.
void DataObject::Store(std::string key, const ITovValuePtr& value) {
  Materialize();
  if (arena_ != nullptr && value) {
    // A value of this object's own message stored inside it must not hold the message (it would never go).
    if (const auto* data = dynamic_cast<const DataValue*>(value.get()); data && data->RefersInto(arena_)) {
      // A copy is altered so that the caller's own value goes on holding the message. The map
      // therefore contains a different DataValue from the one passed in.
      auto inner = std::make_shared<DataValue>(*data);
      inner->MakeInner(arena_);
      map_.Set(std::move(key), inner);
      return;
    }
  }
  map_.Set(std::move(key), value);
}

TovMap& DataObject::Map() {
  Materialize();
  return map_;
}

const TovMap& DataObject::Map() const {
  Materialize();
  return map_;
}

// Arena objects are built in place and owned by no shared_ptr of their own, so shared_from_this
// would throw for them; the arena supplies the pointer instead.
std::shared_ptr<const DataObject> DataObject::Self() const {
  if (arena_ != nullptr) return arena_->Share(this);
  return shared_from_this();
}

void DataObject::Add(std::string key, float value) { Store(std::move(key), std::make_shared<DataValue>(value)); }

void DataObject::DoAddBoolean(std::string key, bool value) { Store(std::move(key), std::make_shared<DataValue>(value)); }

// An entry whose slot is Missing counts as present here, although Find returns null for it just as
// for an absent key.
bool DataObject::ContainsKey(std::string_view key) const {
  return compact_ ? FindSlot(key) != nullptr : map_.Contains(key);
}

std::string DataObject::GetString(std::string_view key) const {
  if (compact_) {
    const detail::DataSlot* slot = FindSlot(key);
    return slot ? SlotStr(*slot).value_or(std::string()) : std::string();
  }
  const ITovValue* value = FindRaw(key);
  if (value == nullptr) return std::string();
  return value->Str().value_or(std::string());
}

ITovArrayPtr DataObject::GetArray(std::string_view key) const {
  if (compact_) {
    const detail::DataSlot* slot = FindSlot(key);
    return slot && slot->kind == detail::SlotKind::Array ? arena_->Share(slot->array) : nullptr;
  }
  const ITovValue* value = FindRaw(key);
  return value ? value->Array() : nullptr;
}

// Only numbers convert: a real goes through RealToLong, so 2.5 reads as 2, while a text, even one
// made of digits, reads as 0 in compact form.
std::int64_t DataObject::GetLong(std::string_view key) const {
  if (compact_) {
    const detail::DataSlot* slot = FindSlot(key);
    if (slot == nullptr) return 0;
    if (slot->kind == detail::SlotKind::Integer) return slot->integer;
    return slot->kind == detail::SlotKind::Real ? DataValue::RealToLong(slot->real) : 0;
  }
  const ITovValue* value = FindRaw(key);
  return value ? value->LongValue() : 0;
}

ITovObjectPtr DataObject::GetObject(std::string_view key) const {
  if (compact_) {
    const detail::DataSlot* slot = FindSlot(key);
    return slot && slot->kind == detail::SlotKind::Object ? arena_->Share(slot->object) : nullptr;
  }
  const ITovValue* value = FindRaw(key);
  return value ? value->Obj() : nullptr;
}

double DataObject::GetNumber(std::string_view key) const {
  if (compact_) {
    const detail::DataSlot* slot = FindSlot(key);
    if (slot == nullptr) return 0.0;
    // Integers beyond 2^53 can lose their last digits here: 9007199254740993 reads as
    // 9007199254740992.
    if (slot->kind == detail::SlotKind::Integer) return static_cast<double>(slot->integer);
    return slot->kind == detail::SlotKind::Real ? slot->real : 0.0;
  }
  const ITovValue* value = FindRaw(key);
  return value ? value->Number() : 0.0;
}

bool DataObject::GetBoolean(std::string_view key) const {
  if (compact_) {
    const detail::DataSlot* slot = FindSlot(key);
    return slot && slot->kind == detail::SlotKind::Boolean && slot->boolean;
  }
  const ITovValue* value = FindRaw(key);
  return value ? value->Boolean() : false;
}

// The value refers to this very object, not to a copy, so writes made through it show up here.
ITovValuePtr DataObject::ToValue() const {
  return std::make_shared<DataValue>(ITovObjectPtr(std::const_pointer_cast<DataObject>(Self())));
}

ITovFactoryPtr DataObject::GetFactory() const { return std::make_shared<TovDataFactory>(); }

std::shared_ptr<TovMap> DataObject::GetMap() const {
  Materialize();
  // Aliasing: the map shares the object's ownership (or, for an object not held by a shared_ptr, none).
  if (arena_ != nullptr) return std::shared_ptr<TovMap>(arena_->shared_from_this(), &map_);
  // lock() gives an empty pointer for an object that no shared_ptr owns, where shared_from_this
  // would throw. The caller must then keep the object alive itself.
  return std::shared_ptr<TovMap>(weak_from_this().lock(), &map_);
}

std::unique_ptr<ITovObjectEnumerator> DataObject::GetEnumerator() const {
  // Enumerating a compact object leaves it compact; entries become DataValues one at a time, as
  // Current is called.
  if (compact_) return std::make_unique<DataCompactEnumerator>(Self());
  return std::make_unique<DataObjectEnumerator>(GetMap());
}

// Prints either form without converting it, entries in stored order. An empty object gives an
// opening brace, a line break, a closing brace and a line break.
void DataObject::DoAppendJson(std::string& builder) const {
  builder += "{\n";
  if (compact_) {
    for (std::uint32_t i = 0; i < count_; ++i) {
      if (i > 0) builder += ',';
      const detail::DataEntry& entry = entries_[i];
      JsonObject::AppendKeyText(builder, entry.Key());
      builder += ':';
      if (entry.value.kind == detail::SlotKind::Missing)
        platform::Log::Warning("Null value with key: " + std::string(entry.Key()));
      AppendSlotJson(builder, entry.value);
    }
    builder += "}\n";
    return;
  }
  bool first = true;
  for (const auto& [key, value] : map_) {
    if (!first) builder += ',';
    first = false;
    JsonObject::AppendKeyText(builder, key);
    builder += ':';
    if (value) {
      value->toJson(builder);
    } else {
      platform::Log::Warning("Null value with key: " + key);
      builder += "null";
    }
  }
  builder += "}\n";
}

bool DataObjectEnumerator::MoveNext() {
  // The size is read anew at each step, so a change to the map during enumeration affects where it
  // ends.
  if (next_ >= map_->size()) return false;
  ++next_;
  return true;
}

TovEntry DataObjectEnumerator::Current() const {
  const auto& entry = map_->EntryAt(next_ - 1);
  return {entry.first, entry.second};
}

// ---- DataArray ----

ITovValuePtr DataArray::Item(int index) const {
  const auto length = static_cast<std::size_t>(Length());
  if (index < 0 || static_cast<std::size_t>(index) >= length)
    throw std::out_of_range("DataArray.Item: index " + std::to_string(index) + " out of range (length " +
                            std::to_string(length) + ")");
  if (compact_) return DataValue::FromSlot(items_[index], arena_);
  return values_[static_cast<std::size_t>(index)];
}

// The array's counterpart of DataObject::Materialize: item order is kept, and the arena is told to
// run the destructor, which now has a vector to free.
void DataArray::Materialize() const {
  if (!compact_) return;
  std::vector<ITovValuePtr> values;
  values.reserve(count_);
  for (std::uint32_t i = 0; i < count_; ++i) values.push_back(DataValue::FromSlot(items_[i], arena_, true));
  values_ = std::move(values);
  compact_ = false;
  arena_->Keep(const_cast<DataArray*>(this));
}

void DataArray::Add(const ITovValuePtr& value) {
  Materialize();
  if (arena_ != nullptr && value) {
    if (const auto* data = dynamic_cast<const DataValue*>(value.get()); data && data->RefersInto(arena_)) {
      // As in DataObject::Store, the stored copy refers weakly to the message and the caller's
      // value is left as it was.
      auto inner = std::make_shared<DataValue>(*data);
      inner->MakeInner(arena_);
      values_.push_back(inner);
      return;
    }
  }
  values_.push_back(value);
}

std::vector<ITovValuePtr>& DataArray::Values() {
  Materialize();
  return values_;
}

const std::vector<ITovValuePtr>& DataArray::Values() const {
  Materialize();
  return values_;
}

void DataArray::SetValues(std::vector<ITovValuePtr> values) {
  // Needed although the converted items are dropped at once: it clears compact_, without which
  // Item would go on reading the old slots, and registers the array so that its vector gets freed.
  Materialize();
  values_ = std::move(values);
}

std::shared_ptr<const DataArray> DataArray::Self() const {
  if (arena_ != nullptr) return arena_->Share(this);
  return shared_from_this();
}

ITovValuePtr DataArray::ToValue() const {
  return std::make_shared<DataValue>(ITovArrayPtr(std::const_pointer_cast<DataArray>(Self())));
}

ITovFactoryPtr DataArray::GetFactory() const { return std::make_shared<TovDataFactory>(); }

void DataArray::AppendJson(std::string& builder) const {
  builder += "[\n";
  if (compact_) {
    for (std::uint32_t i = 0; i < count_; ++i) {
      if (i > 0) builder += ',';
      AppendSlotJson(builder, items_[i]);
    }
    builder += "]\n";
    return;
  }
  bool first = true;
  for (const auto& item : values_) {
    if (!first) builder += ',';
    first = false;
    if (item) {
      item->toJson(builder);
    } else {
      builder += "null";
    }
  }
  builder += "]\n";
}

// ---- TovDataFactory ----

ITovObjectPtr TovDataFactory::CreateObjectFromJson(const JsonObjectPtr& json) const {
  // Null JSON gives an empty object here, whereas CreateValueFromJson answers null with null.
  return ConvertObject(json.get(), 0);
}

ITovValuePtr TovDataFactory::CreateValueFromJson(const JsonValuePtr& json) { return json ? Convert(*json, 0) : nullptr; }

}  // namespace Engine
