// Multicast events: handlers run synchronously in subscription order, on a snapshot of the list.
#pragma once
#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

/// Subscribing twice calls twice; unsubscribing removes one subscription (the latest matching one).
/// A handler that unsubscribes itself, or another, during a call is safe: the call goes on with the
/// list as it was when the event was raised.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    /// Subscribes a free handler; the returned token unsubscribes it.
    int Subscribe(Handler handler) {
        int token = nextToken++;
        entries.push_back({token, nullptr, {}, std::make_shared<Handler>(std::move(handler))});
        return token;
    }

    /// Subscribes a member function of an object; Unsubscribe(object, method) removes it again.
    template <class T>
    void Subscribe(T* object, void (T::*method)(Args...)) {
        auto handler = std::make_shared<Handler>([object, method](Args... args) { (object->*method)(args...); });
        entries.push_back({nextToken++, object, KeyOf(method), std::move(handler)});
    }

    void Unsubscribe(int token) {
        auto it = std::find_if(entries.rbegin(), entries.rend(), [&](const Entry& e) { return e.token == token; });
        if (it != entries.rend()) entries.erase(std::next(it).base());
    }

    template <class T>
    void Unsubscribe(T* object, void (T::*method)(Args...)) {
        auto key = KeyOf(method);
        auto it = std::find_if(entries.rbegin(), entries.rend(),
                               [&](const Entry& e) { return e.target == object && e.key == key; });
        if (it != entries.rend()) entries.erase(std::next(it).base());
    }

    void Raise(Args... args) const {
        if (entries.empty()) return;
        std::vector<std::shared_ptr<Handler>> snapshot;
        snapshot.reserve(entries.size());
        for (const auto& e : entries) snapshot.push_back(e.handler);
        for (const auto& handler : snapshot) (*handler)(args...);
    }

    std::size_t Count() const { return entries.size(); }
    void Clear() { entries.clear(); }

private:
    using Key = std::vector<unsigned char>;
    struct Entry {
        int token;
        const void* target;
        Key key;
        std::shared_ptr<Handler> handler;
    };
    template <class M>
    static Key KeyOf(M method) {
        Key key(sizeof(M));
        std::memcpy(key.data(), &method, sizeof(M));
        return key;
    }
    std::vector<Entry> entries;
    int nextToken = 1;
};

}  // namespace engine
