// Animation state machines: triggers, truth values and numbers on transitions, exit times, curves
// written to children, play by name from a normalised time, and what loading bad data reports.
#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/anim/Easing.h"
#include "engine/core/Time.h"
#include "engine/scene/LoadContext.h"
#include "engine/scene/TypeRegistry.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using testing_support::EngineTest;

namespace {

// Each test gets a Screen object with a Panel child and a Badge below that, and an Animator on
// Screen that runs switch.json. A test sets parameters or calls Play, steps a counted number of
// 1/60 s frames, then reads the state and the transforms. Stepping by hand is what makes exact
// expectations possible.
class AnimatorTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    data = AnimationData::LoadFile(std::string(DD_FIXTURES) + "/switch.json");
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests use data and
    // animator without checking them for null.
    ASSERT_TRUE(data);
    root = &SceneObject::Create("Screen");
    panel = &SceneObject::Create("Panel", root);
    badge = &SceneObject::Create("Badge", panel);
    animator = &root->AddComponent<Animator>();
    animator->data = data;
  }
  // Seconds of 1/60 s frames.
  void Run(float seconds) { Frames(static_cast<int>(std::lround(seconds * 60))); }

  std::shared_ptr<AnimationData> data;
  SceneObject* root = nullptr;
  SceneObject* panel = nullptr;
  SceneObject* badge = nullptr;
  Animator* animator = nullptr;
};

}  // namespace

// Panel's y goes from -400 to 0 in one second, so frames counted from the transition translate
// directly: 30 give -200, 54 are still inside the state, and 63 are past its exit.
TEST_F(AnimatorTest, TriggerStartsAStateWhoseCurvesMoveTheChildrenThenExitTimeMovesOn) {
  Run(0.5f);
  EXPECT_TRUE(animator->IsInState("Idle"));
  EXPECT_TRUE(animator->IsInState("Base Layer.Idle"));
  animator->SetTrigger("In");
  Frames(1);
  EXPECT_TRUE(animator->IsInState("In"));
  EXPECT_FALSE(animator->GetBool("In"));  // spent by the transition
  // The frame that takes the transition writes the new state at time 0, so the first key is met
  // exactly, with no movement added yet.
  EXPECT_EQ(panel->GetTransform().localPosition().y, -400);
  EXPECT_FALSE(badge->ActiveSelf());
  Run(0.5f);
  EXPECT_NEAR(panel->GetTransform().localPosition().y, -200, 1.0f);
  EXPECT_TRUE(badge->ActiveSelf());
  Run(0.4f);
  EXPECT_TRUE(animator->IsInState("In"));
  Run(0.15f);
  EXPECT_TRUE(animator->IsInState("Shown"));
  EXPECT_EQ(panel->GetTransform().localPosition().y, 0);  // the last key stays written
}

TEST_F(AnimatorTest, TriggersWaitUntilATransitionUsesThemOrTheyAreReset) {
  animator->SetTrigger("In");
  // No frame runs between setting and resetting, so no transition gets to see the trigger.
  animator->ResetTrigger("In");
  Frames(2);
  EXPECT_TRUE(animator->IsInState("Idle"));
  // "Out" is taken from any state but not into itself; a trigger set while in "Out" stays pending.
  animator->SetTrigger("Out");
  Frames(1);
  EXPECT_TRUE(animator->IsInState("Out"));
  animator->SetTrigger("Out");
  Frames(3);
  EXPECT_TRUE(animator->IsInState("Out"));
  EXPECT_TRUE(animator->GetBool("Out"));
}

// Play starts at time 0. After 12 frames, at 0.2 s, the first value must be intact, and after 18
// frames, at 0.3 s, the next one must be there. Blending would show up as a fraction between 1 and
// 0.
TEST_F(AnimatorTest, StepCurvesHoldEachKeyUntilTheNext) {
  animator->Play("Out");
  Run(0.2f);
  EXPECT_EQ(panel->GetTransform().localScale().x, 1);
  Run(0.1f);
  EXPECT_EQ(panel->GetTransform().localScale().x, 0);
  EXPECT_EQ(panel->GetTransform().localScale().z, 0);
}

TEST_F(AnimatorTest, TruthValuesAndNumbersSteerTransitionsAndLoopingExitTimesWaitForTheirPoint) {
  animator->Play("Shown");
  animator->SetBool("Award", true);
  Frames(1);
  EXPECT_TRUE(animator->IsInState("Banner"));
  EXPECT_TRUE(animator->GetBool("Award"));  // truth values are not spent
  Run(0.5f);
  EXPECT_TRUE(animator->IsInState("Banner"));
  animator->SetBool("Award", false);
  // Banner loops every 0.2 s; its way back waits for the next half of a loop.
  float normalized = animator->GetCurrentAnimatorStateInfo().normalizedTime;
  // floor(n - 0.5) + 1.5 is the first half-loop point beyond n. With n = 2.7 it is 2 + 1.5 = 3.5,
  // so 0.8 of a loop remains: 0.8 * 0.2 * 60 = 9.6, rounded up to 10 frames. Nine frames must stay
  // in Banner and the tenth must leave it.
  float waitFrames = std::ceil(((std::floor(normalized - 0.5f) + 1.5f) - normalized) * 0.2f * 60);
  Frames(static_cast<int>(waitFrames) - 1);
  EXPECT_TRUE(animator->IsInState("Banner"));
  Frames(1);
  EXPECT_TRUE(animator->IsInState("Shown"));

  animator->Play("Idle");
  // 2.5 must not pass the condition and 3 must, so the fixture's threshold has to lie between
  // them.
  animator->SetFloat("Speed", 2.5f);
  Frames(1);
  EXPECT_TRUE(animator->IsInState("Idle"));
  animator->SetFloat("Speed", 3);
  Frames(1);
  EXPECT_TRUE(animator->IsInState("Fast"));
}

TEST_F(AnimatorTest, PlayByNameOrIdFromANormalisedTimeOnALayer) {
  animator->Play("In", 0, 0.5f);
  EXPECT_TRUE(animator->IsInState("In"));  // at once
  EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-6f);
  Frames(1);
  // Half of the state is -200, and one frame adds 400 / 60, about 6.67, for -193.33. A state
  // entered by Play is advanced by the very next frame, unlike one entered by a transition, which
  // first shows time 0.
  EXPECT_NEAR(panel->GetTransform().localPosition().y, -200 + 400.0f / 60, 0.01f);
  // Leaving out the start time means the beginning of the state.
  animator->Play(Animator::StringToHash("Idle"), 0);
  EXPECT_TRUE(animator->IsInState("Idle"));
  EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0);
  EXPECT_EQ(Animator::StringToHash("In"), AnimationData::Hash("In"));
  EXPECT_NE(Animator::StringToHash("In"), Animator::StringToHash("Out"));
}

TEST_F(AnimatorTest, UnknownNamesAreLoggedAndChangeNothing) {
  animator->Play("Missing");
  animator->Play("", 0);
  animator->SetTrigger("Nope");
  EXPECT_TRUE(animator->IsInState("Idle"));
  EXPECT_TRUE(log.Contains("Animator Screen: no state \"Missing\""));
  EXPECT_TRUE(log.Contains("Animator Screen: no state \"\" on layer 0"));
  EXPECT_TRUE(log.Contains("Animator Screen: no parameter \"Nope\""));
  // Two calls and three frames on an animator without data must report the problem once, not once
  // per call or frame.
  auto& bare = SceneObject::Create("Bare").AddComponent<Animator>();
  bare.SetTrigger("In");
  bare.Play("In");
  Frames(3);
  EXPECT_EQ(log.Count("Animator Bare: no animation data"), 1u);
}

TEST_F(AnimatorTest, ReEnablingRestartsTheDefaultStateUnlessKept) {
  animator->Play("Shown");
  animator->SetBool("Award", true);
  Frames(1);
  root->SetActive(false);
  root->SetActive(true);
  // No frame has run since the object came back, so the restart cannot be left to the next update.
  // Parameters are not part of it and keep their values.
  EXPECT_TRUE(animator->IsInState("Idle"));
  EXPECT_TRUE(animator->GetBool("Award"));
  animator->keepStateOnDisable = true;
  animator->Play("Fast");
  animator->SetEnabled(false);
  Run(0.5f);  // a disabled animator does not advance
  animator->SetEnabled(true);
  EXPECT_TRUE(animator->IsInState("Fast"));
  // No frame ran between Play and disabling, so exactly 0 shows that the 30 frames spent disabled
  // added nothing.
  EXPECT_EQ(animator->GetCurrentAnimatorStateInfo().normalizedTime, 0);
}

// With a scale of 0 scaled time stands still, so half a second of progress can come only from
// unscaled time. The tolerance of 0.02 is a little more than one frame.
TEST_F(AnimatorTest, UnscaledAnimatorsIgnoreTheTimeScale) {
  Time::SetTimeScale(0);
  animator->updateMode = AnimatorUpdateMode::UnscaledTime;
  animator->Play("In");
  Run(0.5f);
  EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo().normalizedTime, 0.5f, 0.02f);
  // EXPECT_NEAR does not end the test, so the scale is put back even when the check above fails.
  Time::SetTimeScale(1);
}

TEST(AnimationData, BadDocumentsFailWithOneLineNamingTheProblem) {
  struct Case {
    const char* json;
    const char* message;
  };
  // Every case is well-formed JSON, so the refusal comes from FromJson's own checks. Top-level
  // "states" count as a layer named "Base Layer". A transition without "from" and a parameter
  // without "type" draw no complaint of their own.
  const Case cases[] = {
      {R"([1, 2])", "the document must be an object"},
      {R"({"states": []})", "layer \"Base Layer\" has no states"},
      {R"({"states": [{"length": 1}]})", "a state needs a \"name\""},
      {R"({"states": [{"name": "A", "length": -1}]})", "\"length\" must not be negative"},
      {R"({"states": [{"name": "A", "tracks": [{"property": "wobble"}]}]})", "unknown property \"wobble\""},
      {R"({"states": [{"name": "A", "tracks": [{"property": "localPosition", "keys": [{"time": 0, "value": 3}]}]}]})",
       "a vector must be"},
      {R"({"states": [{"name": "A", "tracks": [{"property": "active", "keys": [{"time": 0}]}]}]})",
       "a key needs \"time\" and \"value\""},
      {R"({"defaultState": "B", "states": [{"name": "A"}]})", "no default state \"B\""},
      {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "C"}]})",
       "transition to unknown state \"C\""},
      {R"({"states": [{"name": "A"}], "transitions": [{"from": "Z", "to": "A"}]})",
       "transition from unknown state \"Z\""},
      {R"({"states": [{"name": "A"}], "transitions": [{"to": "A", "conditions": [{"parameter": "P"}]}]})",
       "unknown parameter \"P\""},
      {R"({"parameters": [{"name": "P", "type": "Colour"}], "states": [{"name": "A"}]})", "unknown type \"Colour\""},
      {R"({"parameters": [{"name": "P"}], "states": [{"name": "A"}], "transitions": [{"to": "A", "conditions": [{"parameter": "P", "mode": "Maybe"}]}]})",
       "unknown condition mode \"Maybe\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    LogCapture log;
    EXPECT_EQ(AnimationData::FromJson(nlohmann::json::parse(c.json), "bad.json"), nullptr);
    // The count is asserted first because the messages below index the first line.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("Animation data bad.json: ")) << log.Lines()[0];
    EXPECT_TRUE(log.Contains(c.message)) << log.Lines()[0];
  }
  LogCapture log;
  EXPECT_EQ(AnimationData::LoadFile(std::string(DD_FIXTURES) + "/missing.json"), nullptr);
  EXPECT_TRUE(log.Contains("cannot open the file"));
}

TEST(AnimationData, AssetKeysAreResolvedByTheLoader) {
  const char* doc = R"({"states": [{"name": "Blink", "length": 1, "tracks": [
      {"property": "sprite-test", "keys": [{"time": 0, "value": "sprites/eye-open"}, {"time": 0.5, "value": "sprites/eye-shut"}]}]}]})";
  // The binding has to exist before the document is read, since unknown property names are
  // refused. Its setter does nothing: the curve is sampled directly here and applied to no object.
  AnimationBindings::Add("sprite-test", AnimationValue::Kind::Asset, [](SceneObject&, const AnimationValue&) {});
  std::vector<std::string> asked;
  auto data = AnimationData::FromJson(nlohmann::json::parse(doc), "blink.json", [&](const std::string& ref) {
    asked.push_back(ref);
    auto a = std::make_shared<Asset>();
    a->address = ref;
    return ref == "sprites/missing" ? nullptr : a;
  });
  ASSERT_TRUE(data);
  EXPECT_EQ(asked, (std::vector<std::string>{"sprites/eye-open", "sprites/eye-shut"}));
  const AnimationCurve& curve = data->layers[0].states[0].tracks[0].curve;
  // The last key at or before the time holds: 0.7 gives the key at 0.5, and 0.2 the key at 0.
  // Asking for the later time first shows that Sample does not need rising times.
  EXPECT_EQ(curve.Sample(0.7f).asset->address, "sprites/eye-shut");
  EXPECT_EQ(curve.Sample(0.2f).asset->address, "sprites/eye-open");
  LogCapture log;
  // One asset that cannot be resolved rejects the whole document instead of leaving a key empty.
  EXPECT_EQ(AnimationData::FromJson(nlohmann::json::parse(R"({"states": [{"name": "A", "tracks": [
      {"property": "sprite-test", "keys": [{"time": 0, "value": "sprites/missing"}]}]}]})"),
                                    "b.json", [](const std::string&) { return std::shared_ptr<Asset>(); }),
            nullptr);
  EXPECT_TRUE(log.Contains("cannot resolve asset \"sprites/missing\""));
}

TEST_F(AnimatorTest, ContentSetsAnAnimatorsFieldsAndNamesEasings) {
  const TypeInfo* info = TypeRegistry::Instance().Find("Animator");
  ASSERT_NE(info, nullptr);
  LoadContext ctx("screen.json");
  auto& other = SceneObject::Create("Other").AddComponent<Animator>();
  nlohmann::json fields =
      nlohmann::json::parse(R"({"speed": 2, "updateMode": "UnscaledTime", "keepStateOnDisable": true})");
  for (auto it = fields.begin(); it != fields.end(); ++it)
    ASSERT_TRUE(info->FindField(it.key())->read(&other, it.value(), ctx));
  EXPECT_EQ(other.speed, 2);
  EXPECT_EQ(other.updateMode, AnimatorUpdateMode::UnscaledTime);
  EXPECT_TRUE(other.keepStateOnDisable);
  const auto* eases = TypeRegistry::Instance().FindEnum(std::type_index(typeid(Ease)));
  ASSERT_NE(eases, nullptr);
  EXPECT_EQ(eases->at("InOutBack"), static_cast<int>(Ease::InOutBack));
  // A curve that is counted but not registered by name fails this comparison.
  EXPECT_EQ(eases->size(), static_cast<size_t>(Easing::COUNT));
}
