#include "platform/physics/physics_world.h"
#include <gtest/gtest.h>
TEST(PhysicsWorldSmoke, Builds) { engine::PhysicsWorld w; }
