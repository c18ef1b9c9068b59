// Multicast events: subscription order, double subscription, and changes to the list during a call.
#include "engine/core/Event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

}  // namespace
}  // namespace engine
