// Multicast events: handlers run synchronously in subscription order, on a snapshot of the list.
#pragma once
#include <algorithm>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/MemberKey.h"
#include "engine/core/Object.h"

namespace engine {

/// Subscribing twice calls twice; unsubscribing removes one subscription (the latest matching one).
/// A handler that unsubscribes itself, or another, during a call is safe: the call goes on with the
/// list as it was when the event was raised. A member subscription of a world object (a component) holds
/// a weak handle: once the object is gone the subscription is dropped, never called.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    /// Subscribes a free handler; the returned token unsubscribes it.
    int Subscribe(Handler handler) {
        int token = nextToken++;
        entries.push_back({token, nullptr, {}, {}, std::make_shared<Handler>(std::move(handler))});
        return token;
    }

    /// Subscribes a member function of an object; Unsubscribe(object, method) removes it again.
    template <class T>
    void Subscribe(T* object, void (T::*method)(Args...)) {
        ObjectId weak;
        std::shared_ptr<Handler> handler;
        if constexpr (std::is_base_of_v<Object, T>) {
            weak = static_cast<const Object*>(object)->Id();
            handler = std::make_shared<Handler>([weak, method](Args... args) {
                if (auto* alive = static_cast<T*>(Object::Lookup(weak))) (alive->*method)(args...);
            });
        } else {
            handler = std::make_shared<Handler>([object, method](Args... args) { (object->*method)(args...); });
        }
        entries.push_back({nextToken++, object, weak, KeyOf(method), std::move(handler)});
    }

    void Unsubscribe(int token) {
        auto it = std::find_if(entries.rbegin(), entries.rend(), [&](const Entry& e) { return e.token == token; });
        if (it != entries.rend()) entries.erase(std::next(it).base());
    }

    template <class T>
    void Unsubscribe(T* object, void (T::*method)(Args...)) {
        DropDead();
        auto key = KeyOf(method);
        auto it = std::find_if(entries.rbegin(), entries.rend(),
                               [&](const Entry& e) { return e.target == object && e.key == key; });
        if (it != entries.rend()) entries.erase(std::next(it).base());
    }

    void Raise(Args... args) const {
        DropDead();
        if (entries.empty()) return;
        std::vector<std::shared_ptr<Handler>> snapshot;
        snapshot.reserve(entries.size());
        for (const auto& e : entries) snapshot.push_back(e.handler);
        for (const auto& handler : snapshot) (*handler)(args...);
    }

    /// Live subscriptions.
    std::size_t Count() const {
        DropDead();
        return entries.size();
    }
    void Clear() { entries.clear(); }

private:
    struct Entry {
        int token;
        const void* target;
        ObjectId weak;  ///< the subscribed object when it lives in the world; {} otherwise
        MemberKey key;
        std::shared_ptr<Handler> handler;
    };
    // A dead object's address may be reused by a new one, so its entries must go before anyone compares
    // targets again.
    void DropDead() const {
        std::erase_if(entries, [](const Entry& e) { return e.weak != ObjectId{} && !Object::Lookup(e.weak); });
    }
    mutable std::vector<Entry> entries;
    int nextToken = 1;
};

}  // namespace engine
