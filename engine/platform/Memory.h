// Handing the heap's freed pages back to the device, where its C library offers a way.
#pragma once

namespace engine::platform {

/// Returns the memory the heap holds free to the system: glibc's allocator keeps what a scene freed (its
/// scenery, its people) mapped, in holes a smaller scene never fills, so without this a process stays as
/// large as the largest scene it has played. Where the C library has no such call it does nothing.
/// It walks the whole heap (a few milliseconds): call it when a scene has been left, not every frame.
void ReturnFreedMemory();

}  // namespace engine::platform
