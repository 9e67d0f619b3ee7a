#include "platform/render/draw_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/transform.h"
#include "platform/render/camera.h"

namespace engine {
namespace {

// The follow camera of the game: 6.5 up, 7.5 behind, looking down 36 degrees, portrait.
CameraProjection FollowCamera() {
  CameraProjection c;
  c.position = {0, 6.5f, -7.5f};
  c.rotation = EulerToQuat({36, 0, 0});
  c.fieldOfView = 60;
  c.pixelRect = Rect(0, 0, 720, 1280);
  return c;
}

Frustum FrustumOf(const CameraProjection& c) { return Frustum::FromClipMatrix(c.ProjectionMatrix() * c.ViewMatrix()); }

struct CullCase {
  std::string name;
  Bounds box;
  bool visible;
};

class FrustumCull : public ::testing::TestWithParam<CullCase> {};

// A box is kept when any of it can be on screen, and dropped only when it is wholly outside.
TEST_P(FrustumCull, KeepsWhatTheCameraSees) {
  const CameraProjection cam = FollowCamera();
  EXPECT_EQ(FrustumOf(cam).Intersects(GetParam().box), GetParam().visible);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FrustumCull,
    ::testing::Values(
        CullCase{"AheadOnTheLane", {{0, 0, 4}, {1.6f, 0.11f, 1.6f}}, true},
        CullCase{"BehindTheCamera", {{0, 0, -12}, {1.6f, 0.11f, 1.6f}}, false},
        CullCase{"FarBeyondTheFarPlane", {{0, 0, 2000}, {1, 1, 1}}, false},
        CullCase{"FarToTheSide", {{30, 0, 4}, {1.6f, 0.11f, 1.6f}}, false},
        // Its centre is off screen to the left, its right edge reaches in.
        CullCase{"StraddlesTheLeftEdge", {{-6.5f, 0, 4}, {3, 0.5f, 1}}, true},
        CullCase{"AboveTheTopOfTheView", {{0, 40, 4}, {1, 1, 1}}, false},
        // The bottom edge of the view meets the ground at z = -4.61.
        CullCase{"GroundJustInsideTheBottomEdge", {{0, 0, -4.3f}, {1, 0, 0.2f}}, true},
        CullCase{"GroundJustBelowTheBottomEdge", {{0, 0, -5.0f}, {1, 0, 0.2f}}, false}),
    [](const ::testing::TestParamInfo<CullCase>& info) { return info.param.name; });

// The screen corners' rays decide: points just inside each corner are kept, just outside dropped,
// for perspective and orthographic cameras alike.
TEST(FrustumCull, MatchesTheProjectionAtTheScreenCorners) {
  CameraProjection ortho = FollowCamera();
  ortho.orthographic = true;
  ortho.orthographicSize = 4;
  for (const CameraProjection& cam : {FollowCamera(), ortho}) {
    const Frustum f = FrustumOf(cam);
    for (glm::vec2 corner : {glm::vec2(0, 0), glm::vec2(720, 0), glm::vec2(0, 1280), glm::vec2(720, 1280)}) {
      const glm::vec2 inward = glm::normalize(glm::vec2(360, 640) - corner) * 8.0f;
      const glm::vec3 inside = cam.ScreenToWorldPoint({corner.x + inward.x, corner.y + inward.y, 10});
      const glm::vec3 outside = cam.ScreenToWorldPoint({corner.x - inward.x, corner.y - inward.y, 10});
      EXPECT_TRUE(f.Intersects({inside, glm::vec3(0)})) << (cam.orthographic ? "ortho " : "persp ") << corner.x << "," << corner.y;
      EXPECT_FALSE(f.Intersects({outside, glm::vec3(0)})) << (cam.orthographic ? "ortho " : "persp ") << corner.x << "," << corner.y;
    }
  }
}

TEST(TransformBounds, HoldsEveryCornerOfTheMovedBox) {
  const Bounds local{{0.5f, 0, -1}, {1, 0.25f, 2}};
  const glm::mat4 m = glm::translate(glm::mat4(1.0f), glm::vec3(3, -2, 7)) * glm::mat4_cast(EulerToQuat({20, 35, -10})) *
                      glm::scale(glm::mat4(1.0f), glm::vec3(2, 1, 0.5f));
  const Bounds world = TransformBounds(local, m);
  glm::vec3 lo(1e9f), hi(-1e9f);
  for (int i = 0; i < 8; ++i) {
    const glm::vec3 c = local.center + local.extents * glm::vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
    const glm::vec3 w = glm::vec3(m * glm::vec4(c, 1));
    lo = glm::min(lo, w);
    hi = glm::max(hi, w);
  }
  // The tightest box around the moved corners, exactly.
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(world.min()[k], lo[k], 1e-4f);
    EXPECT_NEAR(world.max()[k], hi[k], 1e-4f);
  }
}

struct Draw {
  std::string name;
  uint64_t key;
};

std::vector<std::string> Sorted(std::vector<Draw> draws) {
  std::stable_sort(draws.begin(), draws.end(), [](const Draw& a, const Draw& b) { return a.key < b.key; });
  std::vector<std::string> names;
  for (const Draw& d : draws) names.push_back(d.name);
  return names;
}

TEST(DrawKey, QueuesThenOpaqueNearToFarThenBlendedFarToNear) {
  using namespace draw_key;
  const std::vector<Draw> draws = {
      {"glass far", Transparent(3000, 0, 20.0f)},
      {"ground far", Opaque(2000, 30.0f, 1, 1)},
      {"overlay", Transparent(4000, 0, 1.0f)},
      {"grass near", Opaque(2000, 2.0f, 2, 5)},
      {"glass near", Transparent(3000, 0, 3.0f)},
      {"cutout", Opaque(2450, 0.5f, 1, 1)},
      {"behind camera", Opaque(2000, -4.0f, 3, 0)},
      {"label on top", Transparent(3000, 2, 50.0f)},
      {"label below", Transparent(3000, -1, 1.0f)},
  };
  EXPECT_EQ(Sorted(draws), (std::vector<std::string>{"behind camera", "grass near", "ground far", "cutout", "label below",
                                                      "glass far", "glass near", "label on top", "overlay"}));
  EXPECT_EQ(QueueOf(Opaque(2450, 1, 0, 0)), 2450);
  EXPECT_EQ(QueueOf(Transparent(3000, -7, 1)), 3000);
}

// At one depth, draws that share a program and a material follow each other; blended draws at
// one depth keep their submission order (the sort is stable and the key has nothing else).
TEST(DrawKey, EqualDepthsGroupByProgramAndMaterialOrKeepTheirOrder) {
  using namespace draw_key;
  EXPECT_EQ(Sorted({{"b/7", Opaque(2000, 5, 2, 7)}, {"a/3", Opaque(2000, 5, 1, 3)}, {"b/1", Opaque(2000, 5, 2, 1)},
                    {"a/3 again", Opaque(2000, 5, 1, 3)}}),
            (std::vector<std::string>{"a/3", "a/3 again", "b/1", "b/7"}));
  EXPECT_EQ(Sorted({{"first", Transparent(3000, 0, 5)}, {"second", Transparent(3000, 0, 5)}, {"third", Transparent(3000, 0, 5)}}),
            (std::vector<std::string>{"first", "second", "third"}));
  // Blended order is exact: depths a float step apart still sort far to near.
  EXPECT_EQ(Sorted({{"near", Transparent(3000, 0, 5.0f)}, {"far", Transparent(3000, 0, std::nextafter(5.0f, 6.0f))}}),
            (std::vector<std::string>{"far", "near"}));
}

}  // namespace
}  // namespace engine
