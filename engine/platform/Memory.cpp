// glibc trims every arena. Android's allocator releases free pages on its own and has a purge only from API 28
// (mallopt(M_PURGE)), above the phone build's minimum, so there the call does nothing; elsewhere too.
#include "engine/platform/Memory.h"

#include <cstdlib>  // any C library header defines __GLIBC__ where it is glibc

#if defined(__GLIBC__) || defined(__ANDROID__)
#include <malloc.h>
#endif

namespace engine::platform {

void ReturnFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#elif defined(__ANDROID__) && defined(M_PURGE) && __ANDROID_API__ >= 28
    mallopt(M_PURGE, 0);
#endif
}

}  // namespace engine::platform
