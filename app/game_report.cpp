/*
 * Turns the live state of the screen manager, the gameplay, the squad and the profile into text
 * lines. Each source is looked up on its own and may be null, in which case its part is left out;
 * the squad line also needs a gameplay. The headless run calls this before it sends the quit
 * message, into a buffer that it prints after its own totals.
 */
#include "app/game_report.h"

#include <iomanip>
#include <ostream>

#include "framework/profile/profile.h"
#include "framework/screens/scene_base.h"
#include "framework/screens/scene_manager.h"
#include "level/control/gameplay.h"
#include "level/field/level.h"
#include "level/field/ship.h"
#include "platform/core/world.h"
#include "squad/group/baby_group.h"
#include "squad/units/baby.h"

namespace Tavik {
namespace {

// Identifies the state by address, so a null current state or one outside these five reads as
// "none".
const char* StateName(Gameplay& g) {
  GameState* s = g.StateManager().CurrentState();
  if (s == &g.initState()) return "init";
  if (s == &g.playState()) return "play";
  if (s == &g.pauseState()) return "pause";
  if (s == &g.winState()) return "win";
  if (s == &g.loseState()) return "lose";
  return "none";
}

}  // namespace

void ReportGame(engine::World& world, std::ostream& out) {
  SceneManager* sm = SceneManager::Instance();
  Gameplay* g = Gameplay::Instance();
  if (!sm && !g) return;
  // These settings stay on the stream after the call, so later numbers written to it also get one
  // decimal.
  out << std::fixed << std::setprecision(1);
  if (sm) {
    out << "screens:";
    for (Scene* s : sm->visibleScenes()) out << " " << SceneNames::GetSceneName(s->id());
    for (Popup* p : sm->visiblePopups()) out << " " << SceneNames::GetSceneName(p->id());
    out << "\n";
  }
  Profile* profile = Profile::Instance();
  if (g) {
    const Tavik::Level* level = g->Level();
    out << "level: " << (level ? level->gameObject().name() : std::string("(none)"));
    if (profile) out << " (profile level " << profile->Level() << ")";
    out << ", state: " << StateName(*g) << ", started: " << (g->Started() ? "yes" : "no")
        << ", ended: " << (g->gameEnded ? "yes" : "no") << "\n";
    if (BabyGroup* group = BabyGroup::Instance()) {
      out << "squad: " << group->ActionBabyCount() << " unit(s)";
      Baby* leader = group->LeaderBaby();
      const ::Ship* ship = g->Ship();
      if (leader) {
        const glm::vec3 p = leader->gameObject().transform().position();
        out << ", leader at (" << p.x << ", " << p.z << ")";
        if (ship) {
          const glm::vec3 f = ship->gameObject().transform().position();
          // Distance over the ground (x and z), height ignored: a leader at (1, 2) and a finish at
          // (4, 6) give 5.0.
          out << ", finish at (" << f.x << ", " << f.z << "), " << glm::length(glm::vec2(f.x - p.x, f.z - p.z))
              << " m to go";
        }
      }
      out << "\n";
    }
  }
  if (profile) out << "profile: level " << profile->Level() << ", gems " << profile->CoinAmount() << "\n";
  if (g) {
    GameState* s = g->StateManager().CurrentState();
    // Win and lose are tested before Started(), so a finished level reports its result; a started
    // level that is paused counts as "playing".
    const char* outcome = s == &g->winState() ? "won" : s == &g->loseState() ? "lost" : g->Started() ? "playing" : "not started";
    out << "outcome: " << outcome << "\n";
  } else if (sm) {
    // The gameplay screen has gone: after a win the reward screen shows.
    bool reward = false;
    // The reward screen is looked for among the popups and the scenes, and either one counts as a
    // win.
    for (Popup* p : sm->visiblePopups()) reward = reward || p->id() == SceneID::Reward;
    for (Scene* s : sm->visibleScenes()) reward = reward || s->id() == SceneID::Reward;
    out << (reward ? "outcome: won (the reward screen shows)\n" : "outcome: no level on screen\n");
  }
}

}  // namespace Tavik
