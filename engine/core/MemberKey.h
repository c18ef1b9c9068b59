// The bytes of a member pointer, as one key: how events, delayed calls and the type registry recognise a
// method given from code.
#pragma once
#include <cstring>
#include <vector>

namespace engine {

using MemberKey = std::vector<unsigned char>;

template <class M>
MemberKey KeyOf(M member) {
    MemberKey key(sizeof(M));
    std::memcpy(key.data(), &member, sizeof(M));
    return key;
}

}  // namespace engine
