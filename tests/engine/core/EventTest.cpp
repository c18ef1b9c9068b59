// Multicast events: subscription order, double subscription, changes to the list during a call, and
// subscriptions of components that are gone.
#include "engine/core/Event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {
namespace {

struct Listener {
    std::vector<std::string>* log;
    std::string name;
    void OnHit(int damage) { log->push_back(name + std::to_string(damage)); }
};

TEST(EventTest, SubscribingTwiceCallsTwiceAndUnsubscribingRemovesOne) {
    std::vector<std::string> log;
    Event<int> hit;
    Listener a{&log, "a"}, b{&log, "b"};
    hit.Subscribe(&a, &Listener::OnHit);
    hit.Subscribe(&b, &Listener::OnHit);
    hit.Subscribe(&a, &Listener::OnHit);
    hit.Raise(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "a1"}));

    log.clear();
    hit.Unsubscribe(&a, &Listener::OnHit);
    hit.Raise(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a2", "b2"}));

    log.clear();
    int token = hit.Subscribe([&](int d) { log.push_back("f" + std::to_string(d)); });
    hit.Subscribe([&](int d) { log.push_back("g" + std::to_string(d)); });
    hit.Unsubscribe(token);
    hit.Unsubscribe(token);  // already gone: nothing else is removed
    hit.Unsubscribe(&b, &Listener::OnHit);
    hit.Raise(3);
    EXPECT_EQ(log, (std::vector<std::string>{"a3", "g3"}));
    EXPECT_EQ(hit.Count(), 2u);
}

TEST(EventTest, ChangesDuringARaiseApplyFromTheNextRaise) {
    std::vector<std::string> log;
    Event<> done;
    int self = 0;
    self = done.Subscribe([&] {
        log.push_back("once");
        done.Unsubscribe(self);
    });
    int second = 0;
    done.Subscribe([&] {
        log.push_back("remover");
        done.Unsubscribe(second);
        done.Subscribe([&] { log.push_back("late"); });
    });
    second = done.Subscribe([&] { log.push_back("second"); });
    done.Subscribe([&] { log.push_back("last"); });

    done.Raise();  // the snapshot still calls everyone it held
    EXPECT_EQ(log, (std::vector<std::string>{"once", "remover", "second", "last"}));
    log.clear();
    done.Raise();
    EXPECT_EQ(log, (std::vector<std::string>{"remover", "last", "late"}));
}

TEST(EventTest, HandlerMayClearTheEventItIsCalledFrom) {
    int calls = 0;
    Event<> e;
    e.Subscribe([&] {
        ++calls;
        e.Clear();
    });
    e.Subscribe([&] { ++calls; });
    e.Raise();
    EXPECT_EQ(calls, 2);
    e.Raise();
    EXPECT_EQ(calls, 2);
}

// A component that subscribed and was destroyed without unsubscribing is dropped, not called.
class HitCounter : public Component {
public:
    void OnHit(int damage) { total += damage; }
    int total = 0;
};

TEST(EventTest, ADestroyedComponentsSubscriptionIsDroppedNotCalled) {
    World world;
    Event<int> hit;
    auto* object = GameObject::Create("Counter");
    auto* first = object->AddComponent<HitCounter>();
    auto* second = GameObject::Create("Other")->AddComponent<HitCounter>();
    hit.Subscribe(first, &HitCounter::OnHit);
    hit.Subscribe(second, &HitCounter::OnHit);
    hit.Raise(5);
    EXPECT_EQ(first->total, 5);

    Object::Destroy(object);
    world.Step(1.0 / 60.0);  // destroyed at the end of the frame
    EXPECT_EQ(hit.Count(), 1u);
    hit.Raise(7);  // would call into the freed component
    EXPECT_EQ(second->total, 12);
}

}  // namespace
}  // namespace engine
