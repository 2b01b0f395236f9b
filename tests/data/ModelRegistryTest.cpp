// The server model base and the model registry: appearance, change and removal announcements, replacement
// handing over the listeners, silent parts, substitute ids, exact-class lookups and scene unload clearing.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/events/EventManager.h"
#include "data/models/ChatModel.h"
#include "data/models/CityModel.h"
#include "data/models/ModelEvent.h"
#include "data/models/ModelManager.h"
#include "data/models/PlayerLocalModel.h"
#include "data/models/ServerModel.h"
#include "data/models/WorldMapModel.h"
#include "data/models/ids/ModelIds.h"
#include "data/models/ids/WorldMapIds.h"
#include "content/RegisterAllDecoders.h"
#include "foundation/core/The.h"
#include "foundation/json/FormValue.h"
#include "tests/data/ModelChannels.h"
#include "tests/support/LogCapture.h"

namespace {

using model_test::ChannelLog;

// A model with value equality over its one field, as most model classes have.
class NoteModel : public ServerModelOf<NoteModel> {
 public:
  // This name is part of the expected texts, as in "+NoteModel[5]", and of the log lines, so
  // renaming the class means changing those.
  ENGINE_TYPE_NAME(NoteModel)
  Wire::Text text;
  WIRE_FIELDS_OF(NoteModel, ServerModel, text)

  bool Equals(const ServerModel& other) const override {
    // The cast gives null for a model of another class, which then compares unequal.
    const auto* note = dynamic_cast<const NoteModel*>(&other);
    return note != nullptr && Wire::FieldsEqual(*this, *note);
  }
};

// Announced on every registration, never stored.
class TransientModel : public ServerModelOf<TransientModel> {
 public:
  ENGINE_TYPE_NAME(TransientModel)
  WIRE_FIELDS_OF(TransientModel, ServerModel)
  bool NeedToRegister() const override { return false; }
};

// A composite that registers its note as a part after itself.
class FolderModel : public ServerModelOf<FolderModel> {
 public:
  // No Equals override here, so the base equality applies and a second registration counts as a
  // change even with the same contents.
  ENGINE_TYPE_NAME(FolderModel)
  std::shared_ptr<NoteModel> note;
  WIRE_FIELDS_OF(FolderModel, ServerModel, note)

  void RegisterModel(ModelRegisterKind kind) override {
    // The folder goes first under the caller's kind. The note then goes in as a part whatever that
    // kind was, which is what keeps it silent.
    ServerModel::RegisterModel(kind);
    if (note) note->RegisterModel(ModelRegisterKind::AsPartOfABiggerModel);
  }
  void UnregisterModel(ModelRegisterKind kind) override {
    // Removal follows the same order. Without this override the note would stay in the registry
    // after its folder had gone.
    ServerModel::UnregisterModel(kind);
    if (note) note->UnregisterModel(ModelRegisterKind::AsPartOfABiggerModel);
  }
};

// The id may be null; the tests on missing ids depend on that.
template <class M>
std::shared_ptr<M> Make(std::shared_ptr<ModelId> id) {
  auto model = std::make_shared<M>();
  model->modelId = std::move(id);
  return model;
}

// Notes are keyed by a CityModelId, so lookups have to pass that id class along with the number.
std::shared_ptr<NoteModel> Note(std::int64_t id, std::string text) {
  auto note = Make<NoteModel>(std::make_shared<CityModelId>(id));
  note->text = std::move(text);
  return note;
}

class ModelRegistryTest : public testing::Test {
 protected:
  // Resetting on both sides keeps registered models from leaking into or out of a test. Decoders
  // are not registered here, so a test that reads ids by hint must do it itself.
  void SetUp() override { The::ResetForTesting(); }
  void TearDown() override { The::ResetForTesting(); }
  // Asks for the manager at each call and keeps no reference, so it reaches the current one after
  // a reset.
  ModelManager& registry() { return The::modelManager(); }
  // A member, so it records from before SetUp until after TearDown; counts taken in a test include
  // all that was logged up to then.
  testing_support::LogCapture log;
};

TEST_F(ModelRegistryTest, ReplacingAStoredModelAnnouncesAChangeOnlyWhenTheModelsDiffer) {
  ChannelLog<NoteModel> channel;
  auto a = Note(5, "a");
  a->RegisterModel(ModelRegisterKind::ReceivedFromServer);
  // Another object with the same text: it adds no entry to the channel.
  auto same = Note(5, "a");
  same->RegisterModel(ModelRegisterKind::ReceivedFromServer);
  auto different = Note(5, "b");
  // The kind makes no difference to the announcement: an emulated model reports its change as a
  // received one does.
  different->RegisterModel(ModelRegisterKind::EmulatedOnClient);
  a->RegisterModel(ModelRegisterKind::ReceivedFromServer);  // replaces "b" with "a" again

  // Four registrations, three entries: "a" appears, the equal "a" is silent, "b" is a change, and
  // going back to "a" is another.
  EXPECT_EQ(channel.entries, (std::vector<std::string>{"+NoteModel[5]", "~NoteModel[5]", "~NoteModel[5]"}));
  // The id leads to the object registered last, not just to one that equals it.
  EXPECT_EQ(registry().Get<NoteModel>(std::make_shared<CityModelId>(5)), a);
  EXPECT_EQ(registry().GetModelCount(), 1);
}

TEST_F(ModelRegistryTest, ReRegisteringTheStoredObjectIsSilentExceptForModelsWithoutEquality) {
  ChannelLog<NoteModel> notes;
  ChannelLog<WorldMapModel> maps;
  auto note = Note(1, "x");
  auto map = Make<WorldMapModel>(std::make_shared<WorldMapModelId>());
  // The second pass registers the same two objects again. The note equals itself and stays silent,
  // while the map reports a change.
  for (int i = 0; i < 2; ++i) {
    note->RegisterModel(ModelRegisterKind::ReceivedFromServer);
    map->RegisterModel(ModelRegisterKind::ReceivedFromServer);
  }
  EXPECT_EQ(notes.entries, (std::vector<std::string>{"+NoteModel[1]"}));
  EXPECT_EQ(maps.entries,
            (std::vector<std::string>{"+WorldMapModel[0]", "~WorldMapModel[0]"}));
  // The cause of the extra entry: this model does not even equal itself, so each repeat looks like
  // a change.
  EXPECT_FALSE(map->Equals(*map));
}

TEST_F(ModelRegistryTest, TheReplacingObjectTakesOverTheListenersOfTheOneItReplaces) {
  auto a = Note(7, "a");
  a->RegisterModel(ModelRegisterKind::ReceivedFromServer);
  std::vector<std::shared_ptr<ServerModel>> changedWith;
  std::vector<std::shared_ptr<ServerModel>> removedWith;
  // Both handlers are attached to the first object alone, and after it was stored, so its own
  // registration is not among the calls.
  a->SubscribeOnChanged(nullptr, [&](const std::shared_ptr<ServerModel>& m) { changedWith.push_back(m); });
  a->SubscribeOnRemoved(nullptr, [&](const std::shared_ptr<ServerModel>& m) { removedWith.push_back(m); });

  auto b = Note(7, "b");
  // The listeners move over before the change is reported, so the handler put on the first note is
  // called with this one.
  b->RegisterModel(ModelRegisterKind::ReceivedFromServer);
  auto c = Note(7, "c");
  c->RegisterModel(ModelRegisterKind::ReceivedFromServer);  // the handler now sits on b's (shared) listener
  c->UnregisterModel(ModelRegisterKind::ReceivedFromServer);

  // Each handler receives the new object, not the replaced one: "b" and then "c" as changes, and
  // "c" as the removal.
  EXPECT_EQ(changedWith, (std::vector<std::shared_ptr<ServerModel>>{b, c}));
  EXPECT_EQ(removedWith, (std::vector<std::shared_ptr<ServerModel>>{c}));
  // The first and the last note hold the very same listener object, handed along through the
  // middle one.
  EXPECT_EQ(a->modelChanged(), c->modelChanged());
  EXPECT_EQ(registry().GetModelCount(), 0);
}

TEST_F(ModelRegistryTest, PartsAreStoredReplacedAndRemovedSilentlyButStillTakeOverListeners) {
  ChannelLog<NoteModel> notes;
  ChannelLog<FolderModel> folders;
  auto folder = Make<FolderModel>(std::make_shared<CityModelId>(1));
  folder->note = Note(2, "first");
  folder->RegisterModel(ModelRegisterKind::ReceivedFromServer);
  int partChanges = 0;
  // Attached after the first note is stored, so a count above 0 could come only from its
  // replacement or removal.
  folder->note->SubscribeOnChanged(nullptr, [&](const std::shared_ptr<ServerModel>&) { ++partChanges; });

  auto newer = Make<FolderModel>(std::make_shared<CityModelId>(1));
  newer->note = Note(2, "second");
  newer->RegisterModel(ModelRegisterKind::ReceivedFromServer);

  // Registering the outer folder was enough to replace the note stored under id 2.
  EXPECT_EQ(registry().Get<NoteModel>(std::make_shared<CityModelId>(2)), newer->note);
  // The listener was handed over although its handler was never called; a silent replacement skips
  // the call, not the handover.
  EXPECT_EQ(newer->note->modelChanged(), folder->note->modelChanged());
  newer->UnregisterModel(ModelRegisterKind::ReceivedFromServer);

  EXPECT_TRUE(notes.entries.empty());
  EXPECT_EQ(partChanges, 0);
  // A FolderModel has the base equality: the second registration is a change.
  EXPECT_EQ(folders.entries,
            (std::vector<std::string>{"+FolderModel[1]", "~FolderModel[1]", "-FolderModel[1]"}));
  // Two models were stored, the folder and its note, so 0 shows that removing the folder took its
  // part along.
  EXPECT_EQ(registry().GetModelCount(), 0);
}

TEST_F(ModelRegistryTest, ModelsWithoutAUsableIdAreStoredUnderSubstituteIds) {
  auto first = Make<NoteModel>(nullptr);
  auto second = Make<NoteModel>(nullptr);
  // An id that is present but unknown, because its second text is empty. It is treated like a
  // missing one.
  auto unknown = Make<NoteModel>(std::make_shared<DefaultModelId>("NoteModel", ""));
  first->RegisterModel(ModelRegisterKind::ReceivedFromServer);
  second->RegisterModel(ModelRegisterKind::ReceivedFromServer);
  unknown->RegisterModel(ModelRegisterKind::ReceivedFromServer);

  // The substitute is written into the model itself, so its printed form changes. Null and unknown
  // ids draw on one counter, which gives 1, 2 and 3.
  EXPECT_EQ(first->ToString(), "NoteModel[NoteModel, Error1]");
  EXPECT_EQ(second->ToString(), "NoteModel[NoteModel, Error2]");
  EXPECT_EQ(unknown->ToString(), "NoteModel[NoteModel, Error3]");
  EXPECT_EQ(registry().GetModelCount(), 3);
  // The messages show each model before its substitute is set: empty brackets for a null id, and
  // "NoteModel, " with nothing after the comma for the unknown one.
  EXPECT_EQ(log.Texts(platform::LogType::Error),
            (std::vector<std::string>{
                "ModelManager.Register: modelId is null in NoteModel[]",
                "ModelManager.Register: modelId is null in NoteModel[]",
                "ModelManager.Register: modelId type <NoteModel> is unknown in NoteModel[NoteModel, ]"}));
}

TEST_F(ModelRegistryTest, AModelThatNeedsNoRegistrationIsAnnouncedEveryTimeAndNeverStored) {
  ChannelLog<TransientModel> channel;
  auto transient = Make<TransientModel>(std::make_shared<CityModelId>(3));
  transient->RegisterModel(ModelRegisterKind::ReceivedFromServer);
  transient->RegisterModel(ModelRegisterKind::ReceivedFromServer);
  // The second call is again an appearance and not a change, as there is no stored model to
  // compare with.
  EXPECT_EQ(channel.entries, (std::vector<std::string>{"+TransientModel[3]", "+TransientModel[3]"}));
  EXPECT_EQ(registry().Get<TransientModel>(std::make_shared<CityModelId>(3)), nullptr);
  EXPECT_EQ(registry().GetModelCount(), 0);
}

TEST_F(ModelRegistryTest, UnregisteringAnnouncesOnlyForAClassThatHasBeenStored) {
  ChannelLog<NoteModel> channel;
  // No note has been stored yet, so the registry has nothing for this class and stays silent.
  Note(1, "never stored")->UnregisterModel(ModelRegisterKind::ReceivedFromServer);
  EXPECT_TRUE(channel.entries.empty());

  Note(2, "stored")->RegisterModel(ModelRegisterKind::ReceivedFromServer);
  // Announced although id 3 was never stored: one stored note of the class is enough.
  Note(3, "absent id")->UnregisterModel(ModelRegisterKind::ReceivedFromServer);
  // A stale object removes whatever is stored under its id.
  Note(2, "stale")->UnregisterModel(ModelRegisterKind::ReceivedFromServer);
  Make<NoteModel>(nullptr)->UnregisterModel(ModelRegisterKind::ReceivedFromServer);

  // Id 3 comes before id 2, following the calls. The note with a null id adds an error to the log
  // and no entry here.
  EXPECT_EQ(channel.entries, (std::vector<std::string>{"+NoteModel[2]", "-NoteModel[3]", "-NoteModel[2]"}));
  EXPECT_EQ(registry().GetModelCount(), 0);
  EXPECT_TRUE(log.Contains("ModelManager.Unregister: modelId is null in NoteModel[]"));
}

TEST_F(ModelRegistryTest, LookupsAreByExactClassAndByIdValue) {
  auto note = Note(5, "n");
  note->RegisterModel(ModelRegisterKind::ReceivedFromServer);
  auto player = Make<PlayerLocalModel>(std::make_shared<PlayerModelId>(5));
  player->RegisterModel(ModelRegisterKind::ReceivedFromServer);

  EXPECT_EQ(registry().Get<NoteModel>(std::make_shared<CityModelId>(5)), note);
  EXPECT_EQ(registry().Get<NoteModel>(std::make_shared<CityFogModelId>(5)), nullptr);  // another id class
  // The id value matches, but the lookup is separate for each model class.
  EXPECT_EQ(registry().Get<FolderModel>(std::make_shared<CityModelId>(5)), nullptr);
  // The same lookup with the class given at run time, which returns the base pointer.
  EXPECT_EQ(registry().GetTypedModel(typeid(PlayerLocalModel), std::make_shared<PlayerModelId>(5)), player);
  // Asking for the base class finds nothing although two derived models are stored; lookups do not
  // gather subclasses.
  EXPECT_EQ(registry().GetTypedModels<ServerModel>(), nullptr);
  EXPECT_EQ(registry().currentPlayer(), player);

  player->UnregisterModel(ModelRegisterKind::ReceivedFromServer);
  // The current player follows the registry: it is set by registering a PlayerLocalModel and empty
  // once that model is removed.
  EXPECT_EQ(registry().currentPlayer(), nullptr);
}

TEST_F(ModelRegistryTest, WalksVisitModelsInTheOrderTheirIdsWereFirstStored) {
  // These notes are temporaries, kept alive after the statement by the registry's own pointers.
  for (int id : {3, 1, 2}) Note(id, "v1")->RegisterModel(ModelRegisterKind::ReceivedFromServer);
  Note(1, "v2")->RegisterModel(ModelRegisterKind::ReceivedFromServer);  // keeps its place
  std::vector<std::string> seen;
  // The text is dereferenced, which needs it to be set; the Note helper sets it each time.
  registry().ForEach<NoteModel>(
      [&](const std::shared_ptr<NoteModel>& m) { seen.push_back(m->ToString() + *m->text); });
  EXPECT_EQ(seen, (std::vector<std::string>{"NoteModel[3]v1", "NoteModel[1]v2", "NoteModel[2]v1"}));
  // First means stored first, not the lowest number: 3 went in before 1 and 2.
  EXPECT_EQ(registry().GetFirst<NoteModel>()->ToString(), "NoteModel[3]");

  // Removing every model during the walk of a copy.
  registry().ForEachCopy<NoteModel>(
      [](const std::shared_ptr<NoteModel>& m) { m->UnregisterModel(ModelRegisterKind::ReceivedFromServer); });
  // All three went, one per callback. Walking a copy is what lets a callback take models out
  // without disturbing the walk.
  EXPECT_EQ(registry().GetModelCount(), 0);
  EXPECT_EQ(registry().GetFirst<NoteModel>(), nullptr);
}

TEST_F(ModelRegistryTest, ClearDropsEverythingSilently) {
  ChannelLog<NoteModel> channel;
  auto note = Note(1, "a");
  note->RegisterModel(ModelRegisterKind::ReceivedFromServer);
  int removals = 0;
  note->SubscribeOnRemoved(nullptr, [&](const std::shared_ptr<ServerModel>&) { ++removals; });
  Make<PlayerLocalModel>(std::make_shared<PlayerModelId>(9))
      ->RegisterModel(ModelRegisterKind::ReceivedFromServer);

  // Unlike unregistering, this calls neither the model's own removal listener nor the class
  // channel, yet it still empties the current player.
  registry().Clear();
  EXPECT_EQ(registry().GetModelCount(), 0);
  EXPECT_EQ(registry().currentPlayer(), nullptr);
  EXPECT_EQ(removals, 0);
  EXPECT_EQ(channel.entries, (std::vector<std::string>{"+NoteModel[1]"}));

  // The substitute counter is not reset.
  Make<NoteModel>(nullptr)->RegisterModel(ModelRegisterKind::ReceivedFromServer);
  // These two use up numbers 1 and 2 before the second clear, so the next substitute must be 3 if
  // the counter lives on.
  Make<NoteModel>(nullptr)->RegisterModel(ModelRegisterKind::ReceivedFromServer);
  registry().Clear();
  auto later = Make<NoteModel>(nullptr);
  later->RegisterModel(ModelRegisterKind::ReceivedFromServer);
  EXPECT_EQ(later->ToString(), "NoteModel[NoteModel, Error3]");
}

TEST_F(ModelRegistryTest, LeavingASceneUnregistersItsModelsWithTheUsualAnnouncements) {
  ChannelLog<ChatModel> chats;
  ChannelLog<CityModel> cities;
  ChannelLog<WorldMapModel> maps;
  // The city is registered before the chat on purpose of the order check below, where they leave
  // the other way round.
  Make<CityModel>(std::make_shared<CityModelId>(1))->RegisterModel(ModelRegisterKind::ReceivedFromServer);
  Make<ChatModel>(std::make_shared<ChatModelId>(4))->RegisterModel(ModelRegisterKind::ReceivedFromServer);
  Make<WorldMapModel>(std::make_shared<WorldMapModelId>())
      ->RegisterModel(ModelRegisterKind::ReceivedFromServer);
  Note(2, "kept")->RegisterModel(ModelRegisterKind::ReceivedFromServer);

  // Filled by the two handlers below to record which class leaves first, something separate
  // channel logs cannot show.
  std::vector<std::string> order;
  auto chatGone = EventManager::ServerModelEvent<ChatModel>::OnModelUnregistered().Subscribe(
      nullptr, [&](const std::shared_ptr<ChatModel>&) { order.push_back("chat"); });
  auto cityGone = EventManager::ServerModelEvent<CityModel>::OnModelUnregistered().Subscribe(
      nullptr, [&](const std::shared_ptr<CityModel>&) { order.push_back("city"); });

  // Loading a scene removes nothing. Of the four models just the map goes with the valley unload,
  // which leaves 3.
  EventManager::OnModelEvent().Trigger(std::make_shared<ModelEvent>(ModelEventType::CitySceneLoad));
  EventManager::OnModelEvent().Trigger(std::make_shared<ModelEvent>(ModelEventType::ValleySceneUnLoad));
  EXPECT_EQ(registry().GetModelCount(), 3);
  EXPECT_EQ(maps.entries.back(), "-WorldMapModel[0]");

  EventManager::OnModelEvent().Trigger(std::make_shared<ModelEvent>(ModelEventType::CitySceneUnLoad));
  // The chat is announced before the city, the reverse of their registration, so the order comes
  // from the scene handling.
  EXPECT_EQ(order, (std::vector<std::string>{"chat", "city"}));
  // The note belongs to none of these scenes and is the one left.
  EXPECT_EQ(registry().GetModelCount(), 1);
  EXPECT_TRUE(
      log.Contains("[ModelEvent] ModelHandlerManager.UnregisterTypedModels<CityModel> - model count = 1"));

  // The handlers refer to the local list, so they have to come off before it is destroyed; the
  // returned handles identify them.
  EventManager::ServerModelEvent<ChatModel>::OnModelUnregistered().UnSubscribe(nullptr, chatGone);
  EventManager::ServerModelEvent<CityModel>::OnModelUnregistered().UnSubscribe(nullptr, cityGone);
}

TEST_F(ModelRegistryTest, ReadModelsAreValidatedOnceAndPrintWithTheirId) {
  // The nested model id is resolved by its hint, which needs the decoders in place before the
  // first read.
  Engine::RegisterAllDecoders();
  auto note = NoteModel::DeserializeJson(std::make_shared<Engine::FormObject>(
      Engine::JsonObject::Parse(R"({"text":"t","modelId":{"_t":"CityModelId","id":4}})")));
  ASSERT_TRUE(note);
  EXPECT_EQ(note->ToString(), "NoteModel[4]");
  // Has to stand before the two bad reads below, as the capture spans the whole test.
  EXPECT_EQ(log.Count(), 0u);  // a valid id logs nothing with deserialization logging off

  auto withoutId =
      NoteModel::DeserializeJson(std::make_shared<Engine::FormObject>(Engine::JsonObject::Parse("{}")));
  // The type is given but the id text is missing, which makes the id unknown. It still prints, as
  // "x, " with nothing after the comma.
  auto unknownId = NoteModel::DeserializeJson(std::make_shared<Engine::FormObject>(
      Engine::JsonObject::Parse(R"({"modelId":{"_t":"DefaultModelId","type":"x"}})")));
  // One line per bad model, so a second validation of either would show. Both models are still
  // returned, and no substitute id is set at this stage.
  EXPECT_EQ(
      log.Texts(platform::LogType::Error),
      (std::vector<std::string>{
          "<color=#000088>ValidateOnLoad</color>: NoteModel[]: null modelId",
          "<color=#000088>ValidateOnLoad</color>: NoteModel[x, ]: modelId type <NoteModel> is unknown"}));
  // A model without an id hashes to 0.
  EXPECT_EQ(withoutId->GetHashCode(), 0);
  // The hash is the id's own; the note's text does not enter into it.
  EXPECT_EQ(note->GetHashCode(), CityModelId(4).GetHashCode());
}

}  // namespace
