// Switching scenes by name: directly at the end of the frame, or asynchronously with real progress.
#pragma once
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Scene;

/// An asynchronous scene load: the file is read and parsed on a worker thread, then its objects are
/// created a few per frame; the new scene replaces the old one at the end of the frame in which it is done.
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
