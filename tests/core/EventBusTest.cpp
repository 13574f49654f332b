/*
 * Checks how the event bus registers, dispatches and drops listeners. A listener joins an owning
 * component, a name and a callable, is filed under an event id, and runs when that event is posted
 * with a sender. The bus must survive listeners that throw, register others while it is
 * dispatching, or lose their owner. It belongs to the scene: loading another one discards it, and
 * the next Instance call builds an empty one. Many checks read the captured log, which the bus
 * fills while GameConfig::isEnableLog is on.
 */
#include "CoreTestUtil.h"
#include "engine/scene/GameObject.h"
#include "game/core/EventDispatcher.h"
#include "game/core/GameConfig.h"

using namespace engine;

namespace {
struct Poster : Component {};

// Supplies a living sender and turns bus logging on. The flag is global and outlasts the fixture,
// so TearDown switches it off again.
struct EventBusTest : CoreTest {
  Poster* sender = nullptr;
  void SetUp() override {
    CoreTest::SetUp();
    GameConfig::isEnableLog = true;
    sender = GameObject::Create("poster")->AddComponent<Poster>();
  }
  void TearDown() override {
    GameConfig::isEnableLog = false;
    CoreTest::TearDown();
  }
  // The listener is owned by sender, so it stays valid as long as the poster object does. A test
  // about a dying owner has to build its EventListener directly.
  EventListener Make(const std::string& op, std::function<void()> fn) {
    return EventListener(sender, op, [fn](Component*, const void*) { fn(); });
  }
};
}  // namespace

TEST_F(EventBusTest, DuplicateListenerRunsTwiceAndCountIsPerEvent) {
  auto* bus = EventDispatcher::Instance();
  int calls = 0;
  auto l = Make("a", [&] { ++calls; });
  bus->RegisterListener(EventID::UPDATEGOLD, l);
  bus->RegisterListener(EventID::UPDATEGOLD, l);
  bus->RegisterListener(EventID::UPDATEGOLD, Make("b", [] {}));
  bus->RegisterListener(EventID::MONSTER_DEAD, Make("c", [] {}));
  EventDispatcherExtension::PostEvent(sender, EventID::UPDATEGOLD);
  EXPECT_EQ(calls, 2);
  // ListenerCount counts events that have listeners, not registrations: four registrations under
  // two events give 2.
  EXPECT_EQ(bus->ListenerCount(), 2);
  // Removing takes out one matching registration, not all equal ones, so of the three under
  // UPDATEGOLD the second copy of l and "b" remain.
  bus->RemoveListener(EventID::UPDATEGOLD, l);
  EXPECT_EQ(bus->ListenersOf(EventID::UPDATEGOLD), 2);
}

TEST_F(EventBusTest, ThrowingListenerIsRemovedAndOthersStillRun) {
  auto* bus = EventDispatcher::Instance();
  int thrower = 0, after = 0;
  bus->RegisterListener(EventID::PLAY_GAME, Make("t", [&] {
                          ++thrower;
                          throw std::runtime_error("bad listener");
                        }));
  // Registered after the thrower on purpose: it shows that dropping an entry during the dispatch
  // does not make the bus skip the one behind it.
  bus->RegisterListener(EventID::PLAY_GAME, Make("ok", [&] { ++after; }));
  EXPECT_NO_THROW(bus->PostEvent(EventID::PLAY_GAME, sender));
  EXPECT_TRUE(Logged("Error when PostEvent : PLAY_GAME, message : bad listener"));
  EXPECT_TRUE(Logged("Remove listener at PLAY_GAME that cause the exception, message: bad listener"));
  bus->PostEvent(EventID::PLAY_GAME, sender);
  EXPECT_EQ(thrower, 1);
  EXPECT_EQ(after, 2);
}

TEST_F(EventBusTest, OnlyListenerThrowingRemovesTheEntry) {
  auto* bus = EventDispatcher::Instance();
  bus->RegisterListener(EventID::WIN_GAME, Make("t", [] { throw std::runtime_error("x"); }));
  bus->PostEvent(EventID::WIN_GAME, sender);
  // Once its last listener is gone the event itself leaves the table, which is why the next post
  // reports no listener instead of walking an empty list.
  EXPECT_EQ(bus->ListenerCount(), 0);
  // Empties the captured log so that the match below can only come from the second post.
  lines.clear();
  bus->PostEvent(EventID::WIN_GAME, sender);
  EXPECT_TRUE(Logged("PostEvent, event : WIN_GAME, no listener for this event"));
}

// The first post adds one late listener without running it. The second runs that one and adds
// another, which waits in turn, so late is 1 and not 2.
TEST_F(EventBusTest, ListenersAddedDuringDispatchWaitForTheNextPost) {
  auto* bus = EventDispatcher::Instance();
  int late = 0;
  bus->RegisterListener(EventID::UPDATEGOLD, Make("adder", [&] {
                          bus->RegisterListener(EventID::UPDATEGOLD, Make("late", [&] { ++late; }));
                        }));
  bus->PostEvent(EventID::UPDATEGOLD, sender);
  EXPECT_EQ(late, 0);
  bus->PostEvent(EventID::UPDATEGOLD, sender);
  EXPECT_EQ(late, 1);
}

// A component destroyed while the bus lives on (a battle object torn down mid-scene) must not
// be called back: its callable would touch freed memory.
TEST_F(EventBusTest, ListenerOfADestroyedComponentIsDroppedNotCalled) {
  struct Counter : Component {
    int hits = 0;
  };
  auto* bus = EventDispatcher::Instance();
  auto* gone = GameObject::Create("gone")->AddComponent<Counter>();
  int goneCalls = 0, after = 0;
  // The owner passed here is gone itself, because the bus judges by the owner whether a listener
  // may still be called.
  bus->RegisterListener(EventID::MONSTER_DEAD, EventListener(gone, "OnDead", [gone, &goneCalls](Component*, const void*) {
                          ++goneCalls;
                          ++gone->hits;
                        }));
  bus->RegisterListener(EventID::MONSTER_DEAD, Make("ok", [&] { ++after; }));
  bus->PostEvent(EventID::MONSTER_DEAD, sender);
  GameObject::Destroy(gone->gameObject());
  // Lets a frame pass so that the destruction has taken effect before the next post.
  Frames(1);
  EXPECT_NO_THROW(bus->PostEvent(EventID::MONSTER_DEAD, sender));
  bus->PostEvent(EventID::MONSTER_DEAD, sender);
  EXPECT_EQ(goneCalls, 1);
  // Three posts reach the healthy listener, while the dead owner's one ran just for the first and
  // was then removed.
  EXPECT_EQ(after, 3);
  EXPECT_EQ(bus->ListenersOf(EventID::MONSTER_DEAD), 1);
  EXPECT_TRUE(Logged("Remove listener at MONSTER_DEAD"));
}

TEST_F(EventBusTest, AssertionsCarryTheirMessages) {
  auto* bus = EventDispatcher::Instance();
  // Runs fn and compares the text of its AssertionError. A call that returns normally is reported
  // as a failure, so a missing check cannot pass unnoticed.
  auto expectMsg = [](auto fn, const std::string& msg) {
    try {
      fn();
      ADD_FAILURE() << "no error for " << msg;
    } catch (const AssertionError& e) {
      EXPECT_EQ(e.what(), msg);
    }
  };
  expectMsg([&] { bus->PostEvent(EventID::None, sender); }, "PostEvent, event = None !!");
  expectMsg([&] { bus->PostEvent(EventID::UPDATEGOLD, nullptr); }, "PostEvent, event UPDATEGOLD, sender = null !!");
  expectMsg([&] { bus->RegisterListener(EventID::None, Make("x", [] {})); }, "RegisterListener, event = None !!");
  // A default-built EventListener has no callable, which the bus treats as a null callback.
  expectMsg([&] { bus->RegisterListener(EventID::UPDATEGOLD, EventListener()); },
            "AddListener, event UPDATEGOLD, callback = null !!");
}

TEST_F(EventBusTest, EachSceneGetsAFreshBusAndASecondBusDestroysItself) {
  auto& e = Engine::Instance();
  e.RegisterScene("A", [] {});
  auto* first = EventDispatcher::Instance();
  first->RegisterListener(EventID::UPDATEGOLD, Make("a", [] {}));
  auto* extra = GameObject::Create("extra bus");
  // The Ref turns false once the object is destroyed, whereas the raw pointer would dangle and
  // could not be tested.
  Ref<GameObject> extraRef(extra);
  extra->AddComponent<EventDispatcher>();
  Frames(1);
  EXPECT_FALSE(extraRef);
  EXPECT_EQ(EventDispatcher::Instance(), first);
  EXPECT_EQ(first->ListenerCount(), 1);
  e.LoadScene("A");
  Frames(1);
  // IsNull has to be asked before Instance, since Instance creates a new bus when there is none.
  EXPECT_TRUE(EventDispatcher::IsNull());
  EXPECT_EQ(EventDispatcher::Instance()->ListenerCount(), 0);
}

// The same post with logging on would report that the event has no listener.
TEST_F(EventBusTest, LoggingSwitchSilencesTheBus) {
  GameConfig::isEnableLog = false;
  EventDispatcher::Instance()->PostEvent(EventID::UPDATEGOLD, sender);
  EXPECT_FALSE(Logged("no listener"));
}
