#include "tools/localserver/demo/DemoWorld.h"

#include <atomic>
#include <functional>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <utility>

#include "foundation/binary/TovSchema.h"
#include "foundation/json/JsonValue.h"
#include "tests/support/TovWriter.h"
#include "tools/localserver/demo/DemoWorldAdmin.h"
#include "tools/localserver/demo/DemoWorldChat.h"
#include "tools/localserver/demo/DemoWorldMap.h"

namespace localserver {

namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("DemoWorld: cannot read " + file.string());
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void ReplaceAll(std::string& text, std::string_view what, std::string_view with) {
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
}

// The text as the inside of a JSON string literal.
std::string JsonEscaped(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '"' || c == '\\') {
      out.push_back('\\');
      out.push_back(c);
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
      out += escape;
    } else {
      out.push_back(c);
    }
  }
  return out;
}

// The query values the session has sent so far, by name: the login's "uniqueId" still names the player in
// the answers to later requests that carry no such query (a city switch re-sends the player's model).
struct SessionQuery {
  std::mutex mutex;
  std::map<std::string, std::string> values;
};

// "{query:NAME}" placeholders filled from the request's query, or from the session's last value of NAME when
// the request has none.
std::string FillFromQuery(std::string text, const RecordedRequest& request, SessionQuery& session) {
  constexpr std::string_view kOpen = "{query:";
  for (auto at = text.find(kOpen); at != std::string::npos; at = text.find(kOpen, at)) {
    auto close = text.find('}', at);
    if (close == std::string::npos) break;
    std::string name = text.substr(at + kOpen.size(), close - at - kOpen.size());
    std::optional<std::string> sent = request.QueryValue(name);
    {
      std::lock_guard lock(session.mutex);
      if (sent)
        session.values[name] = *sent;
      else if (auto found = session.values.find(name); found != session.values.end())
        sent = found->second;
    }
    std::string value = JsonEscaped(sent.value_or(std::string()));
    text.replace(at, close + 1 - at, value);
    at += value.size();
  }
  return text;
}

// "{body:KEY}": the JSON text of the request body's value under KEY, "null" when it has none.
std::string FillFromBody(std::string text, const RecordedRequest& request) {
  constexpr std::string_view kOpen = "{body:";
  if (text.find(kOpen) == std::string::npos) return text;
  auto body = Engine::JsonObject::Parse(request.BodyText());
  for (auto at = text.find(kOpen); at != std::string::npos; at = text.find(kOpen, at)) {
    auto close = text.find('}', at);
    if (close == std::string::npos) break;
    std::string name = text.substr(at + kOpen.size(), close - at - kOpen.size());
    Engine::JsonValuePtr found = body ? body->GetValue(name) : nullptr;
    std::string value = found ? found->ToString() : std::string("null");
    text.replace(at, close + 1 - at, value);
    at += value.size();
  }
  return text;
}

constexpr std::string_view kNowOpen = "{{nowMs";
// Until the server serves an answer, its time placeholders read as this (a 64-bit number, so the schemas
// inferred at load give the field the type the served times need).
constexpr std::int64_t kTimeAtLoad = 1704067200000;

bool HasTimes(std::string_view text) { return text.find(kNowOpen) != std::string_view::npos; }


std::int64_t UtcNowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// "rest/city/view.bin.json" -> "rest/city/view"; the other files lose their extension.
std::string AnswerPath(const fs::path& relative, bool binarySource) {
  fs::path path = relative;
  path.replace_extension();
  if (binarySource) path.replace_extension();
  return path.generic_string();
}

// "3-combat.json" -> 3 seconds; a name without a number before its '-' is no push.
bool PushDelay(const std::string& name, double& seconds) {
  const auto dash = name.find('-');
  if (dash == std::string::npos || dash == 0) return false;
  auto [end, error] = std::from_chars(name.data(), name.data() + dash, seconds);
  return error == std::errc() && end == name.data() + dash && seconds >= 0;
}

}  // namespace

namespace {

// The tree of an answer file; a file that is no JSON object stops the load, naming the file and where.
Engine::JsonObjectPtr ParseAnswer(const fs::path& relative, const std::string& text) {
  if (auto failure = Engine::JsonObject::ParseFailure(text))
    throw std::runtime_error("DemoWorld: " + relative.generic_string() + " is not valid JSON: " + *failure);
  auto tree = Engine::JsonObject::Parse(text);
  if (!tree) throw std::runtime_error("DemoWorld: " + relative.generic_string() + " is not a JSON object");
  return tree;
}

// An answer served as text is filled in per request; it is checked at load with its placeholders filled
// as a request could fill them (a query value is text inside quotes, a body value any JSON value).
void CheckAnswer(const fs::path& relative, std::string text) {
  text = DemoWorld::FillTimes(std::move(text), kTimeAtLoad);
  ReplaceAll(text, "{port}", "8080");
  ReplaceAll(text, "{socketPort}", "8081");
  for (std::string_view open : {std::string_view("{query:"), std::string_view("{body:")}) {
    const std::string_view sample = open == "{body:" ? "null" : "";
    for (auto at = text.find(open); at != std::string::npos; at = text.find(open, at + sample.size())) {
      auto close = text.find('}', at);
      if (close == std::string::npos) break;
      text.replace(at, close + 1 - at, sample);
    }
  }
  ParseAnswer(relative, text);
}

}  // namespace

std::string DemoWorld::FillTimes(std::string text, std::int64_t nowMs) {
  for (auto at = text.find(kNowOpen); at != std::string::npos; at = text.find(kNowOpen, at + 1)) {
    auto close = text.find("}}", at);
    if (close == std::string::npos) break;
    std::string_view offset(text.data() + at + kNowOpen.size(), close - at - kNowOpen.size());
    std::int64_t delta = 0;
    if (!offset.empty()) {
      const bool negative = offset.front() == '-';
      if (offset.front() != '+' && !negative) continue;
      offset.remove_prefix(1);
      auto [end, failure] = std::from_chars(offset.data(), offset.data() + offset.size(), delta);
      if (failure != std::errc() || end != offset.data() + offset.size() || offset.empty()) continue;
      if (negative) delta = -delta;
    }
    const std::string value = std::to_string(nowMs + delta);
    text.replace(at, close + 2 - at, value);
    at += value.size() - 1;
  }
  return text;
}

namespace {

// Paths answered by one value of the request body: "<path>/<value>.json" answers a request whose body
// carries that value under the key, else "<path>.json" does.
const std::map<std::string, std::string>& KeyedPaths() {
  static const std::map<std::string, std::string> keyed = {{"rest/ui/jobClick", "jobId"},
                                                            {"rest/ui/buttonClick", "buttonId"},
                                                            {"rest/ui/panelSubmit", "popupId"},
                                                            {"rest/building/buy", "buildingKind"},
                                                            {"rest/city/view", "cityId"},
                                                            {"rest/army/order", "jobId"}};
  return keyed;
}

// The body's value under the key as a file name: a text as it is, an id object ({"_t": ..., "id": 4}) by
// its "id"; empty otherwise.
std::string BodyKeyValue(const Engine::JsonObject& body, const std::string& key) {
  if (Engine::JsonObjectPtr id = body.GetObject(key)) {
    Engine::JsonValuePtr number = id->GetValue("id");
    return number ? number->ToString() : std::string();
  }
  return body.GetString(key);
}

// Counts the requests per chosen answer name, for "<name>.<n>.json" (the n-th such request).
struct Repeats {
  std::mutex mutex;
  std::map<std::string, int> counts;
};

// Whether the text names the n-th repeat of another answer: "<name>.<n>" with a number n.
bool IsRepeatOf(const std::string& path, std::string* base) {
  auto dot = path.rfind('.');
  if (dot == std::string::npos || dot + 1 == path.size()) return false;
  for (std::size_t i = dot + 1; i < path.size(); ++i) {
    if (path[i] < '0' || path[i] > '9') return false;
  }
  *base = path.substr(0, dot);
  return true;
}

// The paths that need a choosing responder, with their body key (empty: by repeat only): the keyed paths
// that have a text or a value folder, and every path with a numbered repeat.
std::map<std::string, std::string> ChoosingPaths(const std::map<std::string, std::string>& texts) {
  std::map<std::string, std::string> chosen;
  for (const auto& [path, key] : KeyedPaths()) {
    bool any = texts.count(path) > 0;
    for (const auto& [name, text] : texts) any = any || name.starts_with(path + "/");
    if (any) chosen[path] = key;
  }
  for (const auto& [name, text] : texts) {
    std::string base;
    if (!IsRepeatOf(name, &base)) continue;
    std::string owner = base;
    for (const auto& [path, key] : KeyedPaths()) {
      if (base.starts_with(path + "/")) owner = path;
    }
    chosen.emplace(owner, std::string());
  }
  return chosen;
}

// The first-login city: the view answer's text with the welcome popup replaced by the tutorial tree. The
// time placeholders stand where numbers do, so they are swapped for marker strings while the tree is edited.
bool IsWelcome(const Engine::JsonValue& value) {
  const Engine::JsonObject* object = value.ObjectPtr();
  return object && object->GetString("_t") == "TaskPopup" && object->GetString("popupId") == "welcome";
}

bool ReplaceWelcome(const Engine::JsonValue& node, const Engine::JsonObjectPtr& tutorial) {
  if (Engine::JsonObject* object = node.ObjectPtr()) {
    for (const auto& [key, value] : *object) {
      if (IsWelcome(value)) {
        const std::string hit = key;
        object->Add(hit, tutorial);
        return true;
      }
      if (ReplaceWelcome(value, tutorial)) return true;
    }
  } else if (Engine::JsonArray* array = node.ArrayPtr()) {
    for (auto& value : array->values) {
      if (IsWelcome(value)) {
        value = Engine::JsonValue(tutorial);
        return true;
      }
      if (ReplaceWelcome(value, tutorial)) return true;
    }
  }
  return false;
}

std::string FirstLoginCity(const std::string& cityText, const fs::path& tutorialFile) {
  std::vector<std::string> placeholders;
  std::string text = cityText;
  for (auto at = text.find(kNowOpen); at != std::string::npos; at = text.find(kNowOpen, at + 1)) {
    auto close = text.find("}}", at);
    if (close == std::string::npos) break;
    const std::string marker = "\"@@time" + std::to_string(placeholders.size()) + "@@\"";
    placeholders.push_back(text.substr(at, close + 2 - at));
    text.replace(at, close + 2 - at, marker);
  }
  auto city = Engine::JsonObject::Parse(text);
  auto tutorial = Engine::JsonObject::Parse(ReadText(tutorialFile));
  if (!city || !tutorial) throw std::runtime_error("DemoWorld: " + tutorialFile.string() + " is not a JSON object");
  if (!ReplaceWelcome(Engine::JsonValue(city), tutorial))
    throw std::runtime_error("DemoWorld: the city view has no welcome popup for the first-login tutorial");
  std::string result = city->ToString();
  for (std::size_t i = 0; i < placeholders.size(); ++i)
    ReplaceAll(result, "\"@@time" + std::to_string(i) + "@@\"", placeholders[i]);
  return result;
}

}  // namespace

DemoWorld::DemoWorld() : socket_(std::make_unique<WebSocketEndpoint>()) {}
DemoWorld::~DemoWorld() {
  if (pusher_.joinable()) {
    pusher_.request_stop();
    pusher_.join();
  }
}

void DemoWorld::StartPushing() {
  if (pushes_.empty() || pusher_.joinable()) return;
  pusher_ = std::jthread([this](std::stop_token stop) {
    using Clock = std::chrono::steady_clock;
    while (!stop.stop_requested() && !socket_->WaitForTexts(1, std::chrono::milliseconds(200))) {
    }
    const auto login = Clock::now();
    for (const auto& push : pushes_) {
      const auto due = login + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(push.seconds));
      while (!stop.stop_requested() && Clock::now() < due) std::this_thread::sleep_for(std::chrono::milliseconds(20));
      if (stop.stop_requested()) return;
      socket_->PushBinary(push.bytes);
    }
  });
}

int DemoWorld::Load(LocalServer& server, const fs::path& folder) {
  int loaded = 0;
  std::map<std::string, std::string> texts;           // path -> JSON text (placeholders filled later)
  std::map<std::string, Engine::JsonObjectPtr> trees;  // path -> tree to send in binary
  std::map<std::string, std::pair<double, Engine::JsonObjectPtr>> pushed;  // file name -> delay, tree
  std::map<std::string, std::string> timedTrees;       // path -> text of a binary answer with times
  std::error_code error;
  for (auto it = fs::recursive_directory_iterator(folder, error); !error && it != fs::recursive_directory_iterator();
       it.increment(error)) {
    if (!it->is_regular_file()) continue;
    const fs::path& file = it->path();
    fs::path relative = fs::relative(file, folder);
    std::string name = relative.filename().string();
    double delay = 0;
    if (relative.parent_path() == "push" && relative.extension() == ".json" && PushDelay(name, delay)) {
      // A push's times are those of the moment the world was loaded.
      std::string text = ReadText(file);
      if (HasTimes(text)) text = FillTimes(std::move(text), UtcNowMs());
      pushed[name] = {delay, ParseAnswer(relative, text)};
    } else if (name.ends_with(".bin.json")) {
      std::string text = ReadText(file);
      if (HasTimes(text)) {
        timedTrees[AnswerPath(relative, true)] = text;
        text = FillTimes(std::move(text), kTimeAtLoad);
      }
      trees[AnswerPath(relative, true)] = ParseAnswer(relative, text);
    } else if (relative.extension() == ".json") {
      std::string text = ReadText(file);
      CheckAnswer(relative, text);
      texts[AnswerPath(relative, false)] = std::move(text);
    } else if (relative.extension() == ".png") {
      std::string bytes = ReadText(file);
      ScriptedAnswer image = ScriptedAnswer::Text("image/png", bytes);
      server.ScriptOnly(relative.generic_string(), image);
    } else if (relative.extension() == ".bin") {
      std::string bytes = ReadText(file);
      server.ScriptOnly(AnswerPath(relative, false),
                        ScriptedAnswer::Binary(std::vector<std::uint8_t>(bytes.begin(), bytes.end())));
    } else {
      continue;
    }
    ++loaded;
  }

  if (firstLogin) {
    const std::string cityPath = "rest/city/view";
    fs::path answers = fs::absolute(folder).lexically_normal();
    if (answers.filename().empty()) answers = answers.parent_path();
    const fs::path tutorialFile = answers.parent_path() / "first-login.json";
    auto timed = timedTrees.find(cityPath);
    if (trees.count(cityPath) == 0 || !fs::exists(tutorialFile))
      throw std::runtime_error("DemoWorld: the first login needs " + cityPath + ".bin.json and " +
                               tutorialFile.string());
    const std::string cityText =
        timed != timedTrees.end() ? timed->second : trees[cityPath]->ToString();
    std::string variant = FirstLoginCity(cityText, tutorialFile);
    if (HasTimes(variant)) timedTrees[cityPath + ".1"] = variant;
    trees[cityPath + ".1"] = Engine::JsonObject::Parse(FillTimes(variant, kTimeAtLoad));
  }

  pushes_.clear();
  const auto choosingPaths = ChoosingPaths(texts);
  std::map<std::string, std::function<ScriptedAnswer()>> binaryAnswers;
  if (!trees.empty() || !pushed.empty()) {
    // One schema set for every binary answer and push, so their ids never collide.
    auto all = Engine::JsonObject::Make();
    auto list = Engine::JsonArray::Make();
    for (const auto& [path, tree] : trees) list->values.push_back(Engine::JsonValue::From(tree));
    for (const auto& [name, push] : pushed) list->values.push_back(Engine::JsonValue::From(push.second));
    all->Add("answers", list);
    auto schemas = testing_support::InferSchemas(*all);
    auto writer = std::make_shared<testing_support::TovWriter>(schemas);
    try {
      // Binary answers with numbered repeats: base path -> n -> the repeat's path.
      std::map<std::string, std::map<int, std::string>> repeats;
      for (const auto& [path, tree] : trees) {
        std::string base;
        if (IsRepeatOf(path, &base) && trees.count(base)) repeats[base][std::stoi(path.substr(base.size() + 1))] = path;
      }
      // The bytes of one answer; the times are those of the moment it is served, encoded anew each time.
      auto encoder = [&](const std::string& path) -> std::function<std::vector<std::uint8_t>()> {
        auto timed = timedTrees.find(path);
        if (timed == timedTrees.end()) {
          auto bytes = writer->Message(*trees.at(path));
          return [bytes] { return bytes; };
        }
        return [writer, text = timed->second] {
          return writer->Message(*Engine::JsonObject::Parse(FillTimes(text, UtcNowMs())));
        };
      };
      for (const auto& [path, tree] : trees) {
        std::string base;
        if (repeats.count(path) || (IsRepeatOf(path, &base) && repeats.count(base))) continue;
        auto timed = timedTrees.find(path);
        std::function<ScriptedAnswer()> answer;
        if (timed == timedTrees.end()) {
          answer = [bytes = writer->Message(*tree)] { return ScriptedAnswer::Binary(bytes); };
        } else {
          // The times are those of the moment it is served: encoded anew for every request.
          answer = [writer, text = timed->second] {
            return ScriptedAnswer::Binary(writer->Message(*Engine::JsonObject::Parse(FillTimes(text, UtcNowMs()))));
          };
        }
        // A path also answered by body value keeps this as its answer for other values.
        if (choosingPaths.count(path)) {
          binaryAnswers[path] = answer;
        } else if (timed == timedTrees.end()) {
          server.ScriptOnly(path, answer());
        } else {
          server.Respond(path, [answer](const RecordedRequest&) { return answer(); });
        }
      }
      for (const auto& [base, numbered] : repeats) {
        std::map<int, std::function<std::vector<std::uint8_t>()>> answers;
        for (const auto& [n, path] : numbered) answers[n] = encoder(path);
        auto count = std::make_shared<std::atomic<int>>(0);
        std::function<ScriptedAnswer()> answer = [answers, fallback = encoder(base), count] {
          auto found = answers.find(++*count);
          return ScriptedAnswer::Binary(found != answers.end() ? found->second() : fallback());
        };
        // A path also answered by body value counts only the requests its binary answer serves.
        if (choosingPaths.count(base)) {
          binaryAnswers[base] = answer;
        } else {
          server.Respond(base, [answer](const RecordedRequest&) { return answer(); });
        }
      }
      for (const auto& [name, push] : pushed) pushes_.push_back({name, push.first, writer->Message(*push.second)});
      // "10-..." sorts before "3-..." by name: the pusher sends them by their delays.
      std::stable_sort(pushes_.begin(), pushes_.end(),
                       [](const PushedFrame& a, const PushedFrame& b) { return a.seconds < b.seconds; });
    } catch (const std::invalid_argument& failure) {
      throw std::runtime_error(std::string("DemoWorld: ") + failure.what());
    }
    auto found = texts.find("rest/setup");
    auto setup = found == texts.end() ? nullptr : Engine::JsonObject::Parse(found->second);
    auto tasks = setup ? setup->GetArray("tasks") : nullptr;
    if (!tasks || setup->GetString("_t") != "TaskSequence")
      throw std::runtime_error("DemoWorld: binary answers need rest/setup.json as a TaskSequence");
    auto update = Engine::JsonObject::Make();
    update->Add("_t", "TaskUpdateSchemas");
    update->Add("schemas", schemas->SerializeJson());
    tasks->values.insert(tasks->values.begin(), Engine::JsonValue::From(update));
    found->second = setup->ToString();
  }

  DemoWorldMap::Script(server);
  DemoWorldAdmin::Script(server);
  DemoWorldChat::Script(server);

  const std::string port = std::to_string(server.port());
  const std::string socketPort = std::to_string(socket_->port());
  for (auto& [path, text] : texts) {
    ReplaceAll(text, "{port}", port);
    ReplaceAll(text, "{socketPort}", socketPort);
  }
  // Paths whose answer may depend on the body or on the repeat: each gets one responder that picks the
  // text, so the plain scripts below skip them.
  auto session = std::make_shared<SessionQuery>();
  const auto& chosen = choosingPaths;
  for (const auto& [path, key] : chosen) {
    auto state = std::make_shared<Repeats>();
    std::function<ScriptedAnswer()> binary;
    if (auto found = binaryAnswers.find(path); found != binaryAnswers.end()) binary = found->second;
    server.Respond(path, [texts, path, key, state, binary, session](const RecordedRequest& request) {
      std::string name = path;
      if (!key.empty()) {
        auto body = Engine::JsonObject::Parse(request.BodyText());
        std::string value = body ? BodyKeyValue(*body, key) : std::string();
        if (!value.empty() && texts.count(path + "/" + value)) name = path + "/" + value;
        // A popup's own buttons may be answered by the popup: "rest/ui/buttonClick/<popupId>.json".
        if (path == "rest/ui/buttonClick" && body) {
          const std::string popup = body->GetString("popupId");
          if (!popup.empty() && texts.count(path + "/" + popup)) name = path + "/" + popup;
        }
        // A click on a world-map tile that no answer file names is answered from the tile.
        if (path == "rest/ui/jobClick" && name == path) {
          if (auto answer = DemoWorldMap::JobClickAnswer(request.BodyText())) return ScriptedAnswer::Json(*answer);
        }
      }
      int n = 0;
      {
        std::lock_guard lock(state->mutex);
        n = ++state->counts[name];
      }
      auto found = texts.find(name + "." + std::to_string(n));
      if (found == texts.end()) found = texts.find(name);
      if (found == texts.end() && name == path && binary) return binary();
      if (found == texts.end()) return ScriptedAnswer::Text("text/plain", "no scripted answer for " + name, 404);
      return ScriptedAnswer::Json(
          FillTimes(FillFromBody(FillFromQuery(found->second, request, *session), request), UtcNowMs()));
    });
  }
  for (auto& [path, text] : texts) {
    if (chosen.count(path)) continue;
    if (text.find("{query:") != std::string::npos || text.find("{body:") != std::string::npos || HasTimes(text)) {
      server.Respond(path, [text, session](const RecordedRequest& request) {
        return ScriptedAnswer::Json(
            FillTimes(FillFromBody(FillFromQuery(text, request, *session), request), UtcNowMs()));
      });
    } else {
      server.ScriptOnly(path, ScriptedAnswer::Json(text));
    }
  }
  return loaded;
}

}  // namespace localserver
