// Names a script type sends upward: declared with the type, and what a debug
// build says about a name that was not declared or that nothing answers.

#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "platform/log.h"

using testing_support::EngineFixture;

namespace {

#ifdef NDEBUG
constexpr bool kDebugBuild = false;
#else
constexpr bool kDebugBuild = true;
#endif

class Sender : public platform::Script {
 public:
  static constexpr std::string_view kPing = "Ping";
  static constexpr std::string_view kLost = "Lost";
  static constexpr std::string_view kSentUpwards[] = {kPing, kLost};
  void send(std::string_view name, std::int32_t value = 0) { sendUpwards(name, value); }
};

// Sends what its base declared.
class LoudSender : public Sender {};

class Silent : public platform::Script {};

struct SenderFixture : EngineFixture {
  SenderFixture() {
    registry.add<Sender>("Sender");
    registry.add<LoudSender>("LoudSender");
    registry.add<Silent>("Silent");
    show("S", R"({"name": "Root", "scripts": ["Recorder"], "children": [
        {"name": "Leaf", "scripts": ["Sender", "Silent"]}]})");
    testing_support::journal().clear();
  }
  Sender& leaf() { return *engine.find("Leaf")->script<Sender>(); }
};

}  // namespace

TEST(SentUpwards, TheRegistryRecordsEachTypesDeclaredNames) {
  SenderFixture f;
  const platform::UpwardNames both{"Ping", "Lost"};
  EXPECT_EQ(f.registry.sentUpwardsOf("Sender"), both);
  EXPECT_EQ(f.registry.sentUpwardsOf("LoudSender"), both);
  EXPECT_TRUE(f.registry.sentUpwardsOf("Silent").empty());
  EXPECT_TRUE(f.registry.sentUpwardsOf("NoSuchType").empty());
  // A script built from a layout carries its type's names.
  EXPECT_EQ(f.leaf().sentUpwards(), both);
  EXPECT_TRUE(f.engine.find("Leaf")->script<Silent>()->sentUpwards().empty());
  auto types = f.registry.typeNames();
  EXPECT_NE(std::find(types.begin(), types.end(), "LoudSender"), types.end());
}

TEST(SentUpwards, ADebugBuildLogsANameSentWithoutBeingDeclared) {
  SenderFixture f;
  platform::LogCapture log;
  f.leaf().send("Ping", 3);
  EXPECT_EQ(log.lines(), 0) << log.text();
  EXPECT_EQ(testing_support::journal(), (std::vector<std::string>{"Root:Ping 3"}));

  f.leaf().send("Named", 4);                         // Root answers it, but Sender never declared it
  EXPECT_EQ(testing_support::journal().size(), 2u);  // still delivered
  if (kDebugBuild) {
    EXPECT_EQ(log.lines(), 1) << log.text();
    EXPECT_TRUE(log.contains("Sender")) << log.text();
    EXPECT_TRUE(log.contains("on \"Root/Leaf\"")) << log.text();
    EXPECT_TRUE(log.contains("\"Named\" upward without declaring it")) << log.text();
  } else {
    EXPECT_EQ(log.lines(), 0) << log.text();
  }
}

TEST(SentUpwards, ADebugBuildLogsAnUnansweredNameOncePerEngine) {
  SenderFixture f, second;
  platform::LogCapture log;
  f.leaf().send("Lost");
  f.leaf().send("Lost");
  f.engine.sendUpwards(*f.engine.find("Root"), "Lost");
  EXPECT_TRUE(testing_support::journal().empty());
  if (kDebugBuild) {
    EXPECT_EQ(log.lines(), 1) << log.text();
    EXPECT_TRUE(log.contains("\"Lost\" from \"Root/Leaf\": nothing answers it")) << log.text();
  } else {
    EXPECT_EQ(log.lines(), 0) << log.text();
  }

  // Another name is news; an answered one never is.
  f.engine.sendUpwards(*f.engine.find("Root"), "AlsoLost");
  f.leaf().send("Ping");
  EXPECT_EQ(log.lines(), kDebugBuild ? 2 : 0) << log.text();
  EXPECT_TRUE(!kDebugBuild || log.contains("\"AlsoLost\" from \"")) << log.text();

  // A second engine in the same process keeps its own account.
  second.leaf().send("Lost");
  EXPECT_EQ(log.lines(), kDebugBuild ? 3 : 0) << log.text();
}
