// The wire form of requests and the reading of answers: the nonce and the hex form, the headers, answers
// decoded by content type into task trees (JSON and binary) against the local server, and the enciphered
// mode with its answer signature. Also the body cipher's edge cases, the local protection, the server's
// error record and the transport settings.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "foundation/core/GlobalSetup.h"
#include "content/RegisterAllDecoders.h"
#include "foundation/binary/TovSerializer.h"
#include "foundation/core/The.h"
#include "foundation/json/JsonValue.h"
#include "foundation/utils/Format.h"
#include "platform/Random.h"
#include "platform/crypto/Crypto.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/SettingsStore.h"
#include "server/net/Encryption.h"
#include "server/net/WWWRequestEncoder.h"
#include "foundation/core/DeviceUniqueIdentifier.h"
#include "server/requests/AbstractRequest.h"
#include "foundation/tasks/Task.h"
#include "tests/support/FramePump.h"
#include "tests/support/LocalServerFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TovWriter.h"

using Engine::Encryption;
using localserver::ScriptedAnswer;
using testing_support::FramePump;
using testing_support::LocalServerFixture;
using testing_support::LogCapture;

namespace {

// The smallest request the encoder can send. Its address carries a query on purpose, so that tests
// can tell a full address from one cut before the question mark.
class BodyRequest : public AbstractRequest {
 public:
  ENGINE_TYPE_NAME(BodyRequest)
  std::string url() const override { return "rest/answer?uniqueId=player-secret"; }
  // Line breaks, a tab and a blank make the body sensitive to any reformatting: the sent bytes
  // must equal this text exactly. It is 11 bytes long, so it does not fill a 16-byte cipher block.
  std::string Serialize() const override { return "{\n\t\"n\": 7\n}"; }
};

// A decode function that refuses every object, as a server error record would be raised.
struct FailingDecode : Engine::TypedObject {
  ENGINE_TYPE_NAME(FailingDecode)
  static std::shared_ptr<FailingDecode> Decode(const Engine::ITovObjectPtr&) { throw ErrorException(3, "refused"); }
};

// A sequence of two different tasks, so that the log below shows nesting, order and fields all
// surviving the decoding.
constexpr const char* kTree = R"({"_t":"TaskSequence","tasks":[{"_t":"TaskError","msg":"boom","type":""},{"_t":"TaskOk"}]})";
// TaskError prints its msg and its type with a comma between them. The type is empty here, which
// leaves "boom," with nothing after the comma.
constexpr const char* kTreeLog = "TaskSequence[TaskError[boom,], TaskOk]";

// 0 must give "00" and not "0", or the digits after it would shift; 171 is 0xab and 255 is 0xff,
// which show the lower case. No bytes give an empty text.
TEST(WWWRequestEncoderHex, WritesTwoLowerCaseDigitsPerByte) {
  const std::vector<std::uint8_t> bytes{0, 171, 255};
  EXPECT_EQ(WWWRequestEncoder::ByteArrayToHexString(bytes), "00abff");
  EXPECT_EQ(WWWRequestEncoder::ByteArrayToHexString({}), "");
}

TEST(WWWRequestEncoderNonce, HasTenToFifteenCharactersFromTheRange) {
  // A fixed seed makes the 3000 draws repeatable, so the check on the set of lengths at the end
  // cannot fail by chance.
  platform::Random::InitState(12345);
  std::set<std::size_t> lengths;
  for (int draw = 0; draw < 3000; ++draw) {
    std::string nonce = WWWRequestEncoder::GetRandomData();
    // The nonce comes back in hex form, two digits per character: 10 characters give 20 digits and
    // 15 give 30.
    ASSERT_GE(nonce.size(), 20u);
    ASSERT_LE(nonce.size(), 30u);
    ASSERT_EQ(nonce.size() % 2, 0u);
    lengths.insert(nonce.size());
    for (std::size_t i = 0; i < nonce.size(); i += 2) {
      int code = std::stoi(nonce.substr(i, 2), nullptr, 16);
      // The codes run from 26 (0x1a) to 64 (0x40), both ends included, so the value needs two hex
      // digits throughout the range.
      ASSERT_GE(code, 26);
      ASSERT_LE(code, 64);
      // std::stoi also reads upper-case digits, so the pair is written back and compared to hold
      // the nonce to the lower-case form.
      ASSERT_EQ(nonce.substr(i, 2), WWWRequestEncoder::ByteArrayToHexString(std::vector<std::uint8_t>{
                                        static_cast<std::uint8_t>(code)}));
    }
  }
  // The bounds above would pass even if one length never came up. This demands all six lengths
  // from 10 to 15 characters, both ends included.
  EXPECT_EQ(lengths, (std::set<std::size_t>{20, 22, 24, 26, 28, 30}));
}

// Runs the encoder against a local server that answers from a script. The tests use Answered for a
// whole exchange and then decode the result themselves, so that sending and decoding can be
// checked apart.
class EncoderTest : public testing::Test {
 protected:
  // The same flag goes to the server fixture and to the client's global switch. Both sides must
  // agree, or the server could not read the request nor the client the answer.
  explicit EncoderTest(bool encryption = false) : fixture(encryption) {
    Engine::RegisterAllDecoders();
    Engine::GlobalSetup::encryptRequests = encryption;
  }
  // Puts back process-wide state that the next test would otherwise inherit: enciphering on, no
  // schemas and fresh services. The body runs before the members are destroyed, so the server
  // fixture still exists during the reset.
  ~EncoderTest() override {
    Engine::GlobalSetup::encryptRequests = true;
    Engine::TovSerializer::SetSchemaResponse(nullptr);
    The::ResetForTesting();
  }

  // One exchange of the request with the server, completed.
  std::shared_ptr<WWWRequest> Exchange(const AbstractRequest& request) {
    // Encodes, sends and then steps frames until a response is there. A timeout is recorded with
    // EXPECT because ASSERT returns without a value and cannot be used in a function that returns
    // one; the exchange is handed back even then.
    auto exchange = WWWRequestEncoder::EncodeRequestToUrl(request, fixture.BaseUrl());
    exchange->request->Send(nullptr);
    EXPECT_TRUE(LocalServerFixture::PumpUntil(pump, [&] { return exchange->request->HasResponse(); }));
    return exchange;
  }
  std::shared_ptr<WWWRequest> Answered(ScriptedAnswer answer) {
    // The script is keyed by the path alone, while the request's address also has a query.
    fixture.server().ScriptOnly("rest/answer", std::move(answer));
    return Exchange(BodyRequest());
  }
  // The address as error messages should print it: base and path, without the query that
  // BodyRequest adds.
  std::string Where() const { return fixture.BaseUrl() + "rest/answer"; }

  // Members are built in this order and destroyed in reverse, so the log capture goes first and
  // the server fixture last.
  LocalServerFixture fixture;
  FramePump pump;
  LogCapture log;
};

// Only looks at the encoded request and never sends it, so the host in the address does not have
// to exist.
TEST_F(EncoderTest, RequestHeadersAreTheStandardThreeThenTheRequestsOwn) {
  struct Case {
    std::vector<AbstractRequest::Header> added;
    std::string contentType;
    // An empty value means that no Cookie header may be present at all.
    std::optional<std::string> cookie;
  };
  // A header the request adds replaces the standard one of the same name, and of two headers with
  // one name the later wins: the cookie ends as "JSESSIONID=b".
  const std::vector<Case> cases{
      {{}, "application/json", std::nullopt},
      {{{"Content-Type", "text/plain"}}, "text/plain", std::nullopt},
      {{{"Cookie", "JSESSIONID=a"}, {"Cookie", "JSESSIONID=b"}}, "application/json", "JSESSIONID=b"},
  };
  for (const Case& c : cases) {
    BodyRequest request;
    for (const auto& [key, value] : c.added) request.AddHeader(key, value);
    auto exchange = WWWRequestEncoder::EncodeRequestToUrl(request, "http://host/game/");
    EXPECT_EQ(exchange->request->uri, "http://host/game/rest/answer?uniqueId=player-secret");
    const std::string body = request.Serialize();
    EXPECT_EQ(exchange->request->bytes, std::vector<std::uint8_t>(body.begin(), body.end()));
    std::vector<std::string> names;
    for (const auto& [name, values] : exchange->request->headers) {
      names.push_back(name);
      // One value per name shows that a repeated header replaces the earlier value and is not
      // appended to it.
      EXPECT_EQ(values.size(), 1u) << name;
    }
    // The order is part of the check: Cookie comes last, after the three standard headers, and is
    // not sorted in between them.
    std::vector<std::string> expected{"Content-Type", "r", "sig"};
    if (c.cookie) expected.push_back("Cookie");
    EXPECT_EQ(names, expected);
    EXPECT_EQ(exchange->request->GetHeader("Content-Type"), c.contentType);
    EXPECT_EQ(exchange->request->GetHeader("r"), exchange->outsig);
    EXPECT_EQ(exchange->request->GetHeader("Cookie"), c.cookie);
  }
}

TEST_F(EncoderTest, AnswersDecodeByTheirContentType) {
  // Text and binary answers are made from this one tree, so each case must end in the same log.
  auto root = Engine::JsonObject::Parse(kTree);
  auto schemas = testing_support::InferSchemas(*root);
  // The schemas stay installed for this scope. The binary message is written with the same set,
  // and reader and writer must agree on it.
  testing_support::ScopedSchemas installed(schemas);
  const auto binary = testing_support::TovWriter(schemas).Message(*root);

  struct Case {
    const char* name;
    ScriptedAnswer answer;
  };
  // The content type picks the decoder: text/html is read as JSON too, parameters after the
  // semicolon do not matter, and a status of 500 does not stop the body from being decoded.
  const std::vector<Case> cases{
      {"json with a character set", ScriptedAnswer::Text("application/json; charset=utf-8", kTree)},
      {"html", ScriptedAnswer::Text("text/html", kTree)},
      {"an error status", ScriptedAnswer::Text("application/json", kTree, 500)},
      {"binary", ScriptedAnswer::Binary(binary)},
  };
  for (const Case& c : cases) {
    auto exchange = Answered(c.answer);
    auto task = WWWRequestEncoder::DecodeResponse(*exchange, Task::decodeRouter);
    ASSERT_NE(task, nullptr) << c.name;
    EXPECT_EQ(task->GetLog(), kTreeLog) << c.name;
  }
  // The binary answer leaves its value factory as the current one.
  ASSERT_NE(The::tovFactory(), nullptr);

  // A JSON array is no task tree.
  auto array = Answered(ScriptedAnswer::Json("[1,2]"));
  // JSON that parses but is no object gives null and no exception, so callers have to check the
  // result.
  EXPECT_EQ(WWWRequestEncoder::DecodeResponse(*array, Task::decodeRouter), nullptr);
}

// The expected message is built from the reason, the address and, only if the answer has a body, a
// line break followed by that body.
TEST_F(EncoderTest, MissingOrUnknownContentTypesFailWithTheAddressWithoutItsQuery) {
  struct Case {
    ScriptedAnswer answer;
    std::string message;
  };
  const std::vector<Case> cases{
      {ScriptedAnswer::Text("", "oops"), "WWWRequestEncoder.DecodeResponseDirect: no format specified in " + Where() + "\noops"},
      {ScriptedAnswer::Text("", ""), "WWWRequestEncoder.DecodeResponseDirect: no format specified in " + Where()},
      {ScriptedAnswer::Text("text/plain", "hi"),
       "WWWRequestEncoder.DecodeResponseDirect: unsupported format text/plain in " + Where() + "\nhi"},
      // A transport failure has no content type.
      {ScriptedAnswer::CloseWithoutAnswer(), "WWWRequestEncoder.DecodeResponseDirect: no format specified in " + Where()},
  };
  for (const Case& c : cases) {
    auto exchange = Answered(c.answer);
    try {
      WWWRequestEncoder::DecodeResponse(*exchange, Task::decodeRouter);
      ADD_FAILURE() << "no exception for " << c.message;
    } catch (const std::runtime_error& failure) {
      // The whole text is compared, so a leaked query or a stray line break after an empty body
      // would fail the case.
      EXPECT_EQ(std::string(failure.what()), c.message);
    }
  }
}

// The same fixture with enciphering switched on for both the client and the local server.
class EncryptedEncoderTest : public EncoderTest {
 protected:
  EncryptedEncoderTest() : EncoderTest(true) {}
};

TEST_F(EncryptedEncoderTest, EncipheredRequestsAndSignedAnswersRoundTrip) {
  auto exchange = Answered(ScriptedAnswer::Json(kTree));
  // Only one exchange has run so far, so the first recorded request is the one just sent.
  auto sent = fixture.server().Requests().at(0);
  // The body travels enciphered, the signature covers the plain text, and the server accepted both.
  EXPECT_EQ(sent.body.size() % 16, 0u);
  EXPECT_NE(sent.BodyText(), BodyRequest().Serialize());
  EXPECT_EQ(sent.answeredStatus, 200);
  EXPECT_EQ(sent.Header("Content-Type"), "application/json");
  // The answer also travels enciphered: the raw response text is not the tree until DecodeResponse
  // has worked on it.
  EXPECT_NE(exchange->ResponseText(), kTree);

  auto task = WWWRequestEncoder::DecodeResponse(*exchange, Task::decodeRouter);
  ASSERT_NE(task, nullptr);
  EXPECT_EQ(task->GetLog(), kTreeLog);

  // An empty answer has nothing to check and no tree.
  auto empty = Answered(ScriptedAnswer::Json(""));
  // An empty body gives null even in enciphered mode, instead of the error a missing signature
  // raises on an answer with content.
  EXPECT_EQ(WWWRequestEncoder::DecodeResponse(*empty, Task::decodeRouter), nullptr);
}

TEST_F(EncryptedEncoderTest, AWrongOrMissingAnswerSignatureIsRefused) {
  // Both answers are fetched before the settings change, so the exchanges succeed and only the
  // decoding below sees the wrong prefix.
  auto signedAnswer = Answered(ScriptedAnswer::Json(kTree));
  ScriptedAnswer unsignedJson = ScriptedAnswer::Json(kTree);
  unsignedJson.sign = false;
  auto unsignedAnswer = Answered(unsignedJson);

  // The client's answer texts no longer match the server's.
  TransportSettings settings = LocalServerFixture::TestTransportSettings();
  settings.answerSignaturePrefix = "zzzz";
  TransportSettings::SetForTesting(settings);
  // A wrong signature and a missing one end in the same exception, so the caller cannot tell them
  // apart; only the log differs.
  for (const auto& exchange : {signedAnswer, unsignedAnswer}) {
    try {
      WWWRequestEncoder::DecodeResponse(*exchange, Task::decodeRouter);
      ADD_FAILURE() << "no exception";
    } catch (const ErrorException& failure) {
      EXPECT_EQ(failure.error, "Signature is wrong");
      EXPECT_EQ(failure.code, 0);
    }
  }
  // Only the mismatch is logged, with the request's path.
  EXPECT_EQ(log.Texts(platform::LogType::Log).size(), 2u);
  EXPECT_TRUE(log.Contains("Signature check failed: local:"));
  EXPECT_TRUE(log.Contains("Request: /rest/answer"));
}

TEST_F(EncryptedEncoderTest, BinaryAnswersAreNotSupportedWhileEnciphering) {
  // The bytes themselves do not matter: the error names the format, not the content.
  auto exchange = Answered(ScriptedAnswer::Binary({1, 2, 3}));
  const std::string message = "WWWRequestEncoder.DecodeResponseDirect: unsupported encryption for tovformat, todo";
  try {
    WWWRequestEncoder::DecodeResponse(*exchange, Task::decodeRouter);
    ADD_FAILURE() << "no exception";
  } catch (const std::runtime_error& failure) {
    EXPECT_EQ(std::string(failure.what()), message);
  }
  // The refusal is both logged and thrown, with the same text, and is the only error line.
  EXPECT_EQ(log.Texts(platform::LogType::Error), std::vector<std::string>{message});
}

TEST_F(EncryptedEncoderTest, ARouterFailureOnADecipheredAnswerIsLoggedAndThrownOn) {
  // The task router throws nothing for bad text; a router of its own shows the logging.
  constexpr Engine::DecodeRouter<FailingDecode> router{&FailingDecode::Decode};
  auto exchange = Answered(ScriptedAnswer::Json(R"({"a":1})"));
  // The exception keeps its own type on the way out; logging does not wrap or swallow it.
  EXPECT_THROW(WWWRequestEncoder::DecodeResponse(*exchange, router), ErrorException);
  auto warnings = log.Texts(platform::LogType::Warning);
  ASSERT_EQ(warnings.size(), 1u);
  // The line holds the deciphered text, the exception's message and the address without its query.
  EXPECT_EQ(warnings[0], R"(Failed to parse: {"a":1} exception: refused url: )" + Where());
}

// Tests the body cipher without a server. Settings and cipher state are static, so each test
// installs the test settings and the destructor clears both.
class BodyCipherTest : public testing::Test {
 protected:
  BodyCipherTest() { TransportSettings::SetForTesting(LocalServerFixture::TestTransportSettings()); }
  ~BodyCipherTest() override {
    TransportSettings::ResetForTesting();
    Encryption::ResetForTesting();
  }
  LogCapture log;
};

TEST_F(BodyCipherTest, RoundTripsAndStripsTheZeroPadding) {
  for (const std::string& text : std::vector<std::string>{"a", "{\"sixteen bytes\"}", std::string(33, 'x'), "\xC3\xA4 umlaut"}) {
    auto cipher = Encryption::EncryptStringToBytesAES(text);
    // The length is rounded up to whole blocks of 16: 1 byte gives 16, the braced text has 17
    // bytes and gives (17 + 15) / 16 * 16 = 32, and 33 give 48. The umlaut counts as two bytes.
    EXPECT_EQ(cipher.size(), (text.size() + 15) / 16 * 16) << text;
    // None of the texts ends in a zero byte, which could not be told from the padding that is
    // stripped here.
    EXPECT_EQ(Encryption::DecryptStringFromBytesAES(cipher), text);
  }
}

TEST_F(BodyCipherTest, RefusesEmptyTextsKeysAndPartialBlocks) {
  // Empty input is not an error when deciphering: it gives no value. Enciphering an empty text,
  // further down, throws instead.
  EXPECT_EQ(Encryption::DecryptStringFromBytesAES(std::vector<std::uint8_t>{}), std::nullopt);
  try {
    // 17 bytes are one full block and one byte over; the message reports that length.
    Encryption::DecryptStringFromBytesAES(std::vector<std::uint8_t>(17));
    ADD_FAILURE() << "no exception";
  } catch (const Engine::EncryptionFormatError& failure) {
    EXPECT_STREQ(failure.what(), "Encrypted length is not divided to 16 (17)");
  }
  try {
    Encryption::EncryptStringToBytesAES("");
    ADD_FAILURE() << "no exception";
  } catch (const Engine::ArgumentError& failure) {
    // The exception's text is just the name of the offending argument.
    EXPECT_STREQ(failure.what(), "plainText");
  }
  const std::vector<std::uint8_t> none, sixteen(16, 1);
  // The three calls leave out the key, then the initialisation vector, then the key again when
  // deciphering. The other inputs are well formed, so nothing else can cause the exception.
  EXPECT_THROW(Encryption::EncryptStringToBytesAES("x", none, sixteen), Engine::ArgumentError);
  EXPECT_THROW(Encryption::EncryptStringToBytesAES("x", sixteen, none), Engine::ArgumentError);
  EXPECT_THROW(Encryption::DecryptStringFromBytesAES(std::vector<std::uint8_t>(16), none, sixteen), Engine::ArgumentError);
}

class LocalProtectionTest : public testing::Test {
 protected:
  LocalProtectionTest() {
    // A store in memory keeps the test away from saved preferences. The identity and the cipher
    // state are reset after it, so that neither keeps a value from an earlier store.
    platform::PlayerPrefs::SetStore(std::make_shared<platform::MemorySettingsStore>());
    Engine::DeviceUniqueIdentifier::ResetForTesting();
    Encryption::ResetForTesting();
  }
  ~LocalProtectionTest() override {
    Encryption::ResetForTesting();
    Engine::DeviceUniqueIdentifier::ResetForTesting();
    platform::PlayerPrefs::SetStore(nullptr);
  }
  LogCapture log;
};

TEST_F(LocalProtectionTest, ProtectedTextIsEncipheredWithAKeyDerivedOnTheDevice) {
  const std::string stored = Encryption::EncryptLocal("/*json*/{\"gold\":5}");
  EXPECT_EQ(stored.find("gold"), std::string::npos);
  // Deciphers the stored text by hand with the plain crypto functions, which pins the stored form
  // itself: Base64 around AES in CBC mode with PKCS7 padding. A round trip alone would not notice
  // a change that breaks texts already saved.
  auto cipher = platform::crypto::Base64Decode(stored);
  std::vector<std::uint8_t> key = Encryption::EncryptionKey();
  auto plain = platform::crypto::AesCbcDecrypt(cipher, key, Encryption::iv, platform::crypto::AesPadding::Pkcs7);
  // The three bytes EF BB BF, the UTF-8 byte order mark, are enciphered in front of the text.
  // DecryptLocalAuto has to drop them, as the next check shows.
  EXPECT_EQ(std::string(plain.begin(), plain.end()), "\xEF\xBB\xBF/*json*/{\"gold\":5}");
  EXPECT_EQ(Encryption::DecryptLocalAuto(stored), "/*json*/{\"gold\":5}");
  EXPECT_EQ(Encryption::DeviceIdHash.size(), 20u);

  // Another device identity derives another key.
  platform::PlayerPrefs::SetStore(std::make_shared<platform::MemorySettingsStore>());
  // Plants a known identity in the fresh store before the resets, so that the next derivation
  // reads this one.
  platform::PlayerPrefs::SetString("DeviceUniqueIdentifier5", "other-device");
  Engine::DeviceUniqueIdentifier::ResetForTesting();
  // Both resets are needed: the identity and the key derived from it are held separately, and
  // either one left over could bring back the old key.
  Encryption::ResetForTesting();
  Encryption::Init();
  EXPECT_NE(Encryption::EncryptionKey(), key);
  EXPECT_EQ(Encryption::DecryptLocalAuto(Encryption::EncryptLocal("/*json*/{}")), "/*json*/{}");
  // Text under a foreign key gives no value and does not throw, so a caller can treat it as
  // unreadable data.
  EXPECT_EQ(Encryption::DecryptLocalAuto(stored), std::nullopt) << "written under the other key";
}

TEST_F(LocalProtectionTest, PlainTaggedTextPassesAsItStands) {
  const std::string tagged = "/*json*/{\"a\":1}";
  const std::vector<std::uint8_t> bytes(tagged.begin(), tagged.end());
  // Base64 only, with no enciphering, so DecryptLocalAuto must recognise the text by its leading
  // tag.
  const std::string stored = Engine::Utils::ToBase64String(bytes);
  EXPECT_EQ(Encryption::DecryptLocalAuto(stored), tagged);
  // One pair of quotes around the stored text is tolerated and removed.
  EXPECT_EQ(Encryption::DecryptLocalAuto("\"" + stored + "\""), tagged);
  // Protected texts read back when they are tagged JSON, as the protected settings write them.
  EXPECT_EQ(Encryption::DecryptLocalAuto(Encryption::EncryptLocal(tagged)), tagged);
  // The key is right here; the missing tag alone makes the result empty.
  EXPECT_EQ(Encryption::DecryptLocalAuto(Encryption::EncryptLocal("untagged")), std::nullopt);
  // An empty input comes back as an empty text, which is different from the missing value for
  // unreadable input.
  EXPECT_EQ(Encryption::DecryptLocalAuto(""), "");
}

TEST(ErrorExceptionForms, ReadFromTextAndFromBinaryAndPrint) {
  Engine::RegisterAllDecoders();
  LogCapture log;
  const char* json = R"({"_t":"Error","code":42,"error":"bad","HResult":-2})";
  auto root = Engine::JsonObject::Parse(json);
  auto schemas = testing_support::InferSchemas(*root);
  testing_support::ScopedSchemas installed(schemas);
  const auto bytes = testing_support::TovWriter(schemas).Message(*root);
  // The argument's type selects the overload: a string view is read as JSON, a span of bytes as
  // binary. Both must fill the same fields.
  for (const auto& error : {ErrorException::Deserialize(std::string_view(json)),
                            ErrorException::Deserialize(std::span<const std::uint8_t>(bytes))}) {
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->code, 42);
    EXPECT_EQ(error->error, "bad");
    EXPECT_EQ(error->HResult, -2);
    // The printed form leaves out HResult, although the field was read.
    EXPECT_EQ(error->ToString(), "Code: 42, Error: bad");
  }
  // As with task trees, a JSON array gives null and no exception.
  EXPECT_EQ(ErrorException::Deserialize(std::string_view("[1]")), nullptr);
}

TEST(TransportSettingsText, ReadsTheSharedValuesAndRefusesMalformedOnes) {
  LogCapture log;
  // One malformed value sits among good ones, to show that it is dropped alone and the rest is
  // still read.
  auto settings = TransportSettings::FromJson(R"({"requestSignaturePrefix":"abcdefg","requestSignatureInfix":"hijkl",
      "answerSignaturePrefix":"mnop","answerSignatureInfix":"qrs",
      "requestAesKey":"009e604a6e419cd6a010ed980eea3d8a","requestAesIv":"not hex",
      "httpStallTimeoutSeconds":5})");
  EXPECT_EQ(settings.requestSignaturePrefix, "abcdefg");
  EXPECT_EQ(settings.answerSignatureInfix, "qrs");
  EXPECT_EQ(settings.requestAesKey.size(), 16u);
  // 32 digits make 16 bytes, and the last pair "0f" is 15, so the digits are read in pairs from
  // left to right.
  EXPECT_EQ(settings.requestAesKey[15], 15);
  EXPECT_TRUE(settings.requestAesIv.empty());
  EXPECT_EQ(settings.httpStallTimeoutSeconds, 5.0);
  // Not given in the text, so the default stays.
  EXPECT_EQ(settings.httpConnectTimeoutSeconds, 15.0);
  EXPECT_TRUE(log.Contains("requestAesIv: needs 32 hexadecimal digits"));
  EXPECT_FALSE(log.Contains("not hex")) << "values may be secrets";

  // Set takes each value as text and reports whether it was accepted. A negative time and an
  // unknown name are both refused.
  EXPECT_TRUE(settings.Set("httpConnectTimeoutSeconds", "2.5"));
  EXPECT_EQ(settings.httpConnectTimeoutSeconds, 2.5);
  EXPECT_FALSE(settings.Set("httpConnectTimeoutSeconds", "-1"));
  EXPECT_FALSE(settings.Set("unknown", "x"));
}

TEST(TransportSettingsText, ByteLimitsArePositiveWholeNumbersWithTheLibraryDefaults) {
  LogCapture log;
  TransportSettings defaults;
  EXPECT_EQ(defaults.httpMaxAnswerBytes, 64u * 1024 * 1024);
  EXPECT_EQ(defaults.webSocketMaxFrameBytes, 16u * 1024 * 1024);

  auto read = TransportSettings::FromJson(R"({"httpMaxAnswerBytes":1048576,"webSocketMaxFrameBytes":2.5})");
  EXPECT_EQ(read.httpMaxAnswerBytes, 1048576u);
  EXPECT_EQ(read.webSocketMaxFrameBytes, defaults.webSocketMaxFrameBytes) << "a malformed value keeps the default";
  EXPECT_TRUE(log.Contains("webSocketMaxFrameBytes must be a positive whole number of bytes"));

  struct Case {
    const char* value;
    bool accepted;
  };
  // 18446744073709551615 is the largest unsigned 64-bit number; one more must be refused and not
  // wrap to 0. "-1" must not wrap to that maximum either, and "12abc" must not be read as 12.
  const Case cases[] = {{"4096", true}, {"18446744073709551615", true}, {"0", false}, {"-1", false},
                        {"1.5", false}, {"12abc", false}, {"", false}, {"18446744073709551616", false}};
  for (const Case& c : cases) {
    for (const char* key : {"httpMaxAnswerBytes", "webSocketMaxFrameBytes"}) {
      SCOPED_TRACE(std::string(key) + "=" + c.value);
      // Fresh settings for each value, so that no case depends on the one before.
      TransportSettings settings;
      EXPECT_EQ(settings.Set(key, c.value), c.accepted);
    }
  }
  // The loop looks only at the returned flag; this checks that an accepted value is really stored.
  TransportSettings settings;
  ASSERT_TRUE(settings.Set("httpMaxAnswerBytes", "4096"));
  EXPECT_EQ(settings.httpMaxAnswerBytes, 4096u);
}

}  // namespace
