// The request model: the request base's headers and text, the error container and the anticipants.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "server/requests/AbstractRequest.h"
#include "server/requests/Anticipant.h"
#include "server/requests/ErrorContainer.h"
#include "server/tasks/TaskError.h"

namespace {

// The smallest concrete request: it supplies a type name and a path, so the rest of what the test
// sees is the base class's default behaviour.
class MapRequest : public AbstractRequest {
 public:
  ENGINE_TYPE_NAME(MapRequest)
  std::string url() const override { return "rest/map"; }
};

}  // namespace

TEST(AbstractRequestTest, HeadersAreAbsentUntilTheFirstAndKeptInOrderWithDuplicates) {
  MapRequest request;
  EXPECT_FALSE(request.additionalHeaders.has_value());
  // The two spaces after "headers" stand around an empty header text.
  EXPECT_EQ(request.ToString(), "Request: MapRequest, headers  url: rest/map");
  EXPECT_EQ(request.Serialize(), "{}");
  EXPECT_TRUE(request.IsVisible());

  request.AddHeader("Cookie", "JSESSIONID=a");
  request.AddHeader("X", "1");
  // A second header of the same name is added, not put in place of the first; the text then joins
  // the name:value pairs without a separator.
  request.AddHeader("Cookie", "JSESSIONID=b");
  ASSERT_EQ(request.additionalHeaders->size(), 3u);
  EXPECT_EQ(request.ToString(), "Request: MapRequest, headers Cookie:JSESSIONID=aX:1Cookie:JSESSIONID=b url: rest/map");
}

TEST(ErrorContainerTest, RecordsKeepTheirOrderMessagesAndKinds) {
  ErrorContainer errors;
  EXPECT_FALSE(errors.HasError());
  EXPECT_EQ(errors.GetAll(), std::nullopt);
  EXPECT_EQ(errors.GetFirst(), nullptr);
  EXPECT_FALSE(errors.Get().has_value());

  errors.Add(std::string("one"), std::nullopt);
  ASSERT_NE(errors.GetFirst(), nullptr);
  EXPECT_EQ(errors.GetFirst()->msg, "one");
  errors.Add(std::string("two"), TaskNotImplemented::TaskErrorKind::NotImplemented);
  // The empty optional is spelled with its enumeration type, which a bare nullopt, as in the first
  // Add, would not carry.
  errors.Add(std::nullopt, std::optional<TaskNotImplemented::TaskErrorKind>());
  // Each record adds its message and a line end: "one\n", "two\n", then "\n" alone.
  EXPECT_EQ(errors.GetAll(), "one\ntwo\n\n") << "an absent message gives only the line end";
  ASSERT_EQ(errors.Get()->size(), 3u);
  EXPECT_EQ((*errors.Get())[0].type, std::nullopt);
  EXPECT_EQ((*errors.Get())[1].type, "NotImplemented");
  EXPECT_EQ((*errors.Get())[2].type, std::nullopt) << "an absent enumeration value gives an absent kind";
  EXPECT_TRUE(errors.HasError(TaskNotImplemented::TaskErrorKind::NotImplemented));

  // HasError with a kind looks for that kind, so records of other kinds do not satisfy it.
  ErrorContainer others;
  others.Add(std::string("x"), std::string("Elsewhere"));
  others.Add(std::string("y"), std::string());
  EXPECT_FALSE(others.HasError(TaskNotImplemented::TaskErrorKind::NotImplemented));
}

TEST(AnticipantTest, CountsAwaitedAnswersAndIsMadeOnFirstAsk) {
  AnticipantSimple anticipant;
  // Through the calls below the count goes 1, 2, 1, 0, -1, 0; the checks find the anticipant
  // waiting at 1 and not at 0.
  anticipant.OnStart();
  anticipant.OnStart();
  anticipant.OnFinish();
  EXPECT_TRUE(anticipant.IsAnticipating());
  anticipant.OnFinish();
  EXPECT_FALSE(anticipant.IsAnticipating());
  anticipant.OnFinish();
  EXPECT_EQ(anticipant.anticipate, -1);
  anticipant.OnStart();
  EXPECT_FALSE(anticipant.IsAnticipating()) << "an unmatched finish is only made up by a further start";

  std::shared_ptr<IAnticipant> shared;
  // The second argument is filled in with a new anticipant when it is null. Nothing has started on
  // it yet, so the answer is false; the later ask finds it there and reads its count.
  EXPECT_FALSE(AnticipantSimple::IsAnticipating(nullptr, shared));
  ASSERT_NE(shared, nullptr);
  auto made = shared;
  shared->OnStart();
  EXPECT_TRUE(AnticipantSimple::IsAnticipating(nullptr, shared));
  EXPECT_EQ(shared, made) << "a held anticipant is kept";
}
