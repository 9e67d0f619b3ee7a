// Transforms: Euler convention, world/local conversions, re-parenting, versions.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/core.h"

namespace {

// Compares each axis on its own with an absolute tolerance, so a failure shows which one is off.
void ExpectVec(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

struct EulerCase {
  const char* name;
  glm::vec3 euler;
  glm::vec3 forward;
  glm::vec3 up;
};

// Each case gives angles in degrees as (pitch, yaw, roll) about x, y and z, with the forward and
// up axes they must produce; the right axis is derived from those two.
class CoreTransformEuler : public ::testing::TestWithParam<EulerCase> {};

TEST_P(CoreTransformEuler, AxesAndRoundTrip) {
  const auto& c = GetParam();
  engine::World world;
  auto& t = world.CreateObject("T")->transform();
  t.SetEulerAngles(c.euler);
  ExpectVec(t.forward(), c.forward);
  ExpectVec(t.up(), c.up);
  ExpectVec(glm::cross(t.up(), t.forward()), t.right());  // +x right of +z forward with +y up
  // Reading the angles back and applying them gives the same rotation.
  const glm::vec3 back = t.eulerAngles();
  // Angles are read back in the half-open range from 0 to 360, so a yaw written as -90 reads as
  // 270.
  for (int i = 0; i < 3; ++i) {
    EXPECT_GE(back[i], 0.0f);
    EXPECT_LT(back[i], 360.0f);
  }
  const glm::quat q = engine::EulerToQuat(back);
  // A quaternion and its negation are the same rotation, so the dot product may be 1 or -1 and
  // only its size is checked.
  EXPECT_NEAR(std::abs(glm::dot(q, t.rotation())), 1.0f, 1e-4f);
}

// The combined cases pin the order: roll first, then pitch, then yaw. For {30, 90, 0}, pitch takes
// +z to (0, -0.5, 0.866) and yaw then turns the z part onto +x, giving (0.866, -0.5, 0). Positive
// pitch looks down and positive yaw turns right.
INSTANTIATE_TEST_SUITE_P(
    Cases, CoreTransformEuler,
    ::testing::Values(EulerCase{"Identity", {0, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                      EulerCase{"YawRight", {0, 90, 0}, {1, 0, 0}, {0, 1, 0}},
                      EulerCase{"YawBack", {0, 180, 0}, {0, 0, -1}, {0, 1, 0}},
                      EulerCase{"YawNegative", {0, -90, 0}, {-1, 0, 0}, {0, 1, 0}},
                      EulerCase{"PitchDown", {90, 0, 0}, {0, -1, 0}, {0, 0, 1}},
                      EulerCase{"PitchUp", {-45, 0, 0}, {0, 0.70710678f, 0.70710678f}, {0, 0.70710678f, -0.70710678f}},
                      EulerCase{"RollLeft", {0, 0, 90}, {0, 0, 1}, {-1, 0, 0}},
                      EulerCase{"YawThenPitch", {30, 90, 0}, {0.8660254f, -0.5f, 0}, {0.5f, 0.8660254f, 0}},
                      EulerCase{"AllThree", {20, 40, 60}, {0.6040228f, -0.3420201f, 0.7198463f},
                                {-0.5534908f, 0.4698463f, 0.6876717f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CoreTransform, EulerAnglesComeBackAsWritten) {
  // The loop compares rotations only, since different angle triples can describe the same one; the
  // two checks after it compare the angles themselves.
  for (glm::vec3 e : {glm::vec3(10, 20, 30), glm::vec3(0, 270, 0), glm::vec3(80, 350, 5), glm::vec3(300, 10, 200)}) {
    const glm::vec3 back = engine::QuatToEuler(engine::EulerToQuat(e));
    // Same rotation; for pitch within +-90 the angles themselves match.
    EXPECT_NEAR(std::abs(glm::dot(engine::EulerToQuat(back), engine::EulerToQuat(e))), 1.0f, 1e-5f);
  }
  ExpectVec(engine::QuatToEuler(engine::EulerToQuat({10, 20, 30})), {10, 20, 30}, 1e-3f);
  // Negative angles come back wrapped into the positive range: -10 becomes 350.
  ExpectVec(engine::QuatToEuler(engine::EulerToQuat({-10, -20, -30})), {350, 340, 330}, 1e-3f);
}

TEST(CoreTransform, ParentChainComposesAndConvertsBothWays) {
  engine::World world;
  auto* p = world.CreateObject("P");
  auto* c = world.CreateObject("C", p);
  p->transform().SetPosition({10, 0, 0});
  p->transform().SetEulerAngles({0, 90, 0});
  p->transform().SetLocalScale({2, 2, 2});
  c->transform().SetLocalPosition({0, 0, 1});
  ExpectVec(c->transform().position(), {12, 0, 0});  // one unit forward (+x), scaled by 2
  ExpectVec(c->transform().forward(), {1, 0, 0});
  ExpectVec(c->transform().lossyScale(), {2, 2, 2});
  ExpectVec(p->transform().InverseTransformPoint({12, 0, 0}), {0, 0, 1});
  // Directions are only rotated, so the result keeps length 1 despite the parent's scale of 2.
  // TransformVector below applies the scale as well and gives 2.
  ExpectVec(p->transform().TransformDirection({0, 0, 1}), {1, 0, 0});
  ExpectVec(p->transform().InverseTransformDirection({1, 0, 0}), {0, 0, 1});
  ExpectVec(p->transform().TransformVector({0, 0, 1}), {2, 0, 0});
  c->transform().SetPosition({10, 5, 0});
  // The world target is 5 above the parent. The yaw leaves y alone and the scale halves it, so the
  // local value is 2.5.
  ExpectVec(c->transform().localPosition(), {0, 2.5f, 0});
}

TEST(CoreTransform, SetParentKeepsWorldPoseOrLocalValues) {
  engine::World world;
  auto* a = world.CreateObject("A");
  auto* b = world.CreateObject("B");
  b->transform().SetPosition({5, 0, 0});
  b->transform().SetEulerAngles({0, 90, 0});
  a->transform().SetPosition({1, 2, 3});
  a->transform().SetEulerAngles({0, 45, 0});

  // With true the world pose is kept, so the local values have to be recomputed against the turned
  // and shifted parent.
  ASSERT_TRUE(a->transform().SetParent(&b->transform(), true));
  ExpectVec(a->transform().position(), {1, 2, 3});
  EXPECT_NEAR(std::abs(glm::dot(a->transform().rotation(), engine::EulerToQuat({0, 45, 0}))), 1.0f, 1e-5f);

  auto* c = world.CreateObject("C");
  c->transform().SetLocalPosition({0, 0, 1});
  // With false the local values are kept and the world pose changes: b's yaw turns (0, 0, 1) into
  // (1, 0, 0), which added to (5, 0, 0) gives (6, 0, 0).
  ASSERT_TRUE(c->SetParent(b, false));
  ExpectVec(c->transform().localPosition(), {0, 0, 1});
  ExpectVec(c->transform().position(), {6, 0, 0});

  // A null parent detaches the object, and the world pose is kept here too.
  ASSERT_TRUE(a->SetParent(nullptr, true));
  ExpectVec(a->transform().position(), {1, 2, 3});
  EXPECT_EQ(a->parent(), nullptr);
}

TEST(CoreTransform, CyclesAreRefused) {
  engine::World world;
  auto* a = world.CreateObject("A");
  auto* b = world.CreateObject("B", a);
  engine::LogCapture log;
  // Both a descendant and the object itself are refused as parents, because walking up such a
  // chain would never end. A refusal logs one error and leaves the existing links alone.
  EXPECT_FALSE(a->SetParent(b));
  EXPECT_FALSE(a->SetParent(a));
  EXPECT_EQ(b->parent(), a);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u);
}

// Under a moved, turned and scaled parent, setting both at once lands where the two writes land.
TEST(CoreTransform, PositionAndRotationTogetherMatchTheTwoWrites) {
  engine::World world;
  auto* p = world.CreateObject("P");
  p->transform().SetPosition({3, 1, -2});
  p->transform().SetEulerAngles({10, 70, 5});
  // Uneven scale on a turned parent makes a wrong order of conversion visible, which a uniform
  // scale could hide.
  p->transform().SetLocalScale({2, 1, 0.5f});
  auto* one = world.CreateObject("One", p);
  auto* two = world.CreateObject("Two", p);
  auto* child = world.CreateObject("Child", one);
  child->transform().SetLocalPosition({0, 0, 1});
  const glm::quat q = glm::angleAxis(0.7f, glm::normalize(glm::vec3(0.2f, 1, 0.1f)));
  // Read before One moves. The child's own local values are not written afterwards, so only the
  // change to its parent can alter this.
  const auto version = child->transform().version();
  one->transform().SetPositionAndRotation({5, 2, 4}, q);
  two->transform().SetPosition({5, 2, 4});
  two->transform().SetRotation(q);
  ExpectVec(one->transform().position(), two->transform().position());
  ExpectVec(one->transform().localPosition(), two->transform().localPosition());
  ExpectVec(one->transform().forward(), two->transform().forward());
  ExpectVec(one->transform().up(), two->transform().up());
  EXPECT_NE(child->transform().version(), version) << "the subtree moved";
}

// Code that caches world-space results can compare versions to learn whether they are stale, so a
// move must reach descendants, and neither an unrelated object nor a read may change the number.
TEST(CoreTransform, VersionChangesWhenAnAncestorMoves) {
  engine::World world;
  auto* a = world.CreateObject("A");
  auto* b = world.CreateObject("B", a);
  auto* other = world.CreateObject("X");
  const auto vb = b->transform().version();
  const auto vx = other->transform().version();
  a->transform().SetPosition({1, 0, 0});
  EXPECT_NE(b->transform().version(), vb);
  EXPECT_EQ(other->transform().version(), vx);
  const auto vb2 = b->transform().version();
  b->transform().position();  // reading does not count as a move
  EXPECT_EQ(b->transform().version(), vb2);
  // A new parent counts as a change even though no position or rotation was set directly.
  b->SetParent(other);
  EXPECT_NE(b->transform().version(), vb2);
}

TEST(CoreTransform, LookAtAndRotateAround) {
  engine::World world;
  auto& t = world.CreateObject("T")->transform();
  t.SetPosition({0, 0, 0});
  t.LookAt(glm::vec3(3, 0, 0));
  ExpectVec(t.forward(), {1, 0, 0});
  ExpectVec(t.up(), {0, 1, 0});
  // Looking straight up makes the view direction parallel to world up, where a plain cross product
  // has zero length; the result must still have unit axes.
  t.LookAt(glm::vec3(0, 5, 0));  // straight up: still a valid rotation
  ExpectVec(t.forward(), {0, 1, 0});
  EXPECT_NEAR(glm::length(t.up()), 1.0f, 1e-5f);
  const glm::quat before = t.rotation();
  // There is no direction from a point to itself, so the rotation must stay as it was and not turn
  // into NaN.
  t.LookAt(glm::vec3(0, 0, 0));  // target at the position: unchanged
  EXPECT_NEAR(std::abs(glm::dot(before, t.rotation())), 1.0f, 1e-6f);

  auto& r = world.CreateObject("R")->transform();
  r.SetPosition({1, 0, 0});
  // A quarter turn about +y takes +x to -z, and the object turns with its orbit, so its forward
  // goes from +z to +x.
  r.RotateAround({0, 0, 0}, {0, 1, 0}, 90.0f);
  ExpectVec(r.position(), {0, 0, -1});
  ExpectVec(r.forward(), {1, 0, 0});
  r.Translate({0, 0, 2});  // along its own forward
  // Two units along the forward axis +x, from (0, 0, -1), end at (2, 0, -1).
  ExpectVec(r.position(), {2, 0, -1});
}

TEST(CoreTransform, SiblingIndexAndFind) {
  engine::World world;
  auto* root = world.CreateObject("Root");
  auto* a = world.CreateObject("A", root);
  auto* b = world.CreateObject("B", root);
  auto* head = world.CreateObject("Head", b);
  head->SetActive(false);
  EXPECT_EQ(b->siblingIndex(), 1);
  // Moving B to the front shifts A from index 0 to 1.
  b->transform().SetAsFirstSibling();
  EXPECT_EQ(root->GetChild(0), b);
  EXPECT_EQ(a->siblingIndex(), 1);
  // An index below zero is clamped to the front, not rejected.
  a->transform().SetSiblingIndex(-5);
  EXPECT_EQ(a->siblingIndex(), 0);
  EXPECT_EQ(root->FindChild("B/Head"), head) << "finds inactive children";
  EXPECT_EQ(root->FindChild("B/Nope"), nullptr);
  // An empty path segment matches no child and is not skipped, so a doubled slash finds nothing;
  // the empty path is handled likewise.
  EXPECT_EQ(root->FindChild("B//Head"), nullptr);
  EXPECT_EQ(root->FindChild(""), nullptr);
  EXPECT_EQ(head->path(), "Root/B/Head");
}

}  // namespace
