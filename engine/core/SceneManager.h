// Switching scenes by name: directly at the end of the frame, or asynchronously with real progress.
#pragma once
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Scene;

/// An asynchronous scene load: the frame after the request reads and parses the file, the following frames
/// create its objects a few at a time; the new scene replaces the old one at the end of the frame in which
/// it is done. Frame by frame rather than on a worker thread, so a headless run is the same every time.
class AsyncOperation {
public:
    float progress() const { return progress_; }  ///< 0 to 1.
    bool isDone() const { return done_; }
    const std::string& sceneName() const { return sceneName_; }
    bool failed() const { return failed_; }  ///< The scene could not be read; the current scene stays.

private:
    friend class World;
    std::string sceneName_;
    float progress_ = 0.0f;
    bool done_ = false;
    bool failed_ = false;
};

class SceneManager {
public:
    /// Replaces the active scene with the named scene at the end of this frame.
    static void LoadScene(std::string_view name);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    static Scene& GetActiveScene();
    /// Objects created per frame while a scene loads asynchronously. [Limit: >= 1]
    static int asyncObjectsPerFrame;
};

}  // namespace engine
