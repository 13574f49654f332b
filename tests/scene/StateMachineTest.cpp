#include <gtest/gtest.h>

#include "SceneTestUtil.h"
#include "engine/scene/StateControllerFsm.h"

using namespace engine;

namespace {
std::vector<std::string> g_log;

struct LoggedState : StateFsm {
  std::string label;
  void Init(StateControllerFsm*) override { isInit = true; }
  void StartState() override {
    isStartState = true;
    g_log.push_back("start " + label);
  }
  void EndState() override {
    isStartState = false;
    g_log.push_back("end " + label);
  }
  void UpdateState() override {}
  void FixUpdateState() override {}
};

struct Machine : StateControllerFsm {
  void Init() override { isInit = true; }
  void UpdateState() override {}
  void FixUpdateState() override {}
};

using StateMachineTest = WorldTest;
}  // namespace

// The machine ends the current state before starting the next; a transition to the current
// state restarts it (units rely on that to replay a state), and "no state" changes nothing.
TEST_F(StateMachineTest, TransitionsEndThenStartAndRestartTheCurrentState) {
  g_log.clear();
  auto* go = GameObject::Create("unit");
  auto* machine = go->AddComponent<Machine>();
  auto* idle = go->AddComponent<LoggedState>();
  auto* move = go->AddComponent<LoggedState>();
  idle->label = "idle";
  move->label = "move";

  machine->TransitionToState(idle);  // first state: nothing to end
  machine->TransitionToState(move);
  machine->TransitionToState(move);
  machine->TransitionToState(nullptr);
  EXPECT_EQ(g_log, (std::vector<std::string>{"start idle", "end idle", "start move", "end move", "start move"}));
  EXPECT_EQ(machine->currentState.get(), move);
  EXPECT_TRUE(move->isStartState);
  EXPECT_FALSE(idle->isStartState);

  // A destroyed current state is not ended again: the next state simply starts.
  GameObject::Destroy(move);
  Frames(1);
  g_log.clear();
  machine->TransitionToState(idle);
  EXPECT_EQ(g_log, std::vector<std::string>{"start idle"});
}
