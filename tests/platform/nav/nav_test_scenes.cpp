/*
 * Builds the settings and box geometry that navigation tests share. The Scene methods append to
 * one source list and return the scene so that calls can be chained, and Snapshot passes the
 * collected lists on.
 */
#include "nav_test_scenes.h"

namespace navtest {

engine::NavBuildSettings TestSettings() {
  engine::NavBuildSettings s;
  s.agentRadius = 0.3f;
  s.agentHeight = 1.8f;
  s.agentClimb = 0.3f;
  s.agentSlope = 45.0f;
  s.voxelSize = 0.1f;
  s.tileSize = 32;
  s.minRegionArea = 0.5f;
  s.maxTiles = 1024;
  return s;
}

Scene& Scene::Floor(float x0, float z0, float x1, float z1) {
  // Centre y = -0.1 with height 0.2 puts the top face at y = 0.
  sources.push_back(engine::NavBuildSource::Box(glm::vec3((x0 + x1) * 0.5f, -0.1f, (z0 + z1) * 0.5f),
                                                glm::vec3(x1 - x0, 0.2f, z1 - z0)));
  return *this;
}

Scene& Scene::Block(float x0, float z0, float x1, float z1) {
  sources.push_back(engine::NavBuildSource::Box(glm::vec3((x0 + x1) * 0.5f, 1.0f, (z0 + z1) * 0.5f),
                                                glm::vec3(x1 - x0, 2.0f, z1 - z0)));
  return *this;
}

// z runs 0, 4, 8, 12: four touching boxes that end at z = 16.
Scene& Scene::WallWithGap() {
  // Several boxes side by side: the path must find its way around all of them.
  for (float z = 0.0f; z < 16.0f; z += 4.0f) Block(9.8f, z, 10.2f, z + 4.0f);
  return *this;
}

Scene& Scene::Pen() {
  // The walls overlap at the corners, so the ring is closed around a 3.2 m interior.
  Block(13.0f, 3.0f, 17.0f, 3.4f);
  Block(13.0f, 6.6f, 17.0f, 7.0f);
  Block(13.0f, 3.0f, 13.4f, 7.0f);
  Block(16.6f, 3.0f, 17.0f, 7.0f);
  return *this;
}

std::shared_ptr<const engine::NavSourceSnapshot> Scene::Snapshot(int agentTypeId) const {
  return engine::NavSourceSnapshot::Make(sources, volumes, links, agentTypeId);
}

}  // namespace navtest
