// Shared pieces of the engine core tests: a journal that test components write their callbacks to,
// so a test states the order it expects in one line, and a scratch assets folder for scene files.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/content/Resources.h"
#include "engine/core/Component.h"
#include "engine/core/World.h"

namespace coretest {

inline std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

/// The journal as one line, "A.Awake A.OnEnable ...", emptied for the next step of the test.
inline std::string Drain() {
    std::string line;
    for (const auto& entry : Journal()) line += (line.empty() ? "" : " ") + entry;
    Journal().clear();
    return line;
}

inline void Note(const engine::Component& c, const std::string& what) {
    Journal().push_back(c.gameObject().name + "." + what);
}

/// Records every lifecycle callback as "ObjectName.Callback".
class Recorder : public engine::Component {
public:
    void Awake() override { Note(*this, "Awake"); }
    void OnEnable() override { Note(*this, "OnEnable"); }
    void OnDisable() override { Note(*this, "OnDisable"); }
    void Start() override { Note(*this, "Start"); }
    void Update() override { Note(*this, "Update"); }
    void LateUpdate() override { Note(*this, "LateUpdate"); }
    void OnDestroy() override { Note(*this, "OnDestroy"); }
};

constexpr double kFrame = 1.0 / 60.0;

inline void StepFrames(engine::World& world, int frames) {
    for (int i = 0; i < frames; ++i) world.Step(kFrame);
}

/// A fresh assets folder for one test, made the engine's assets root while it lives.
class ScratchAssets {
public:
    ScratchAssets() {
        std::string pattern = (std::filesystem::temp_directory_path() / "longshot-core-XXXXXX").string();
        if (!mkdtemp(pattern.data())) ADD_FAILURE() << "cannot make a temporary folder";
        root = pattern;
        previous = engine::Resources::AssetsRoot();
        engine::Resources::SetAssetsRoot(root);
    }
    ~ScratchAssets() {
        engine::Resources::SetAssetsRoot(previous);
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    ScratchAssets(const ScratchAssets&) = delete;
    ScratchAssets& operator=(const ScratchAssets&) = delete;

    /// Writes `text` to a path under the assets folder ("Scenes/A.json").
    void Write(const std::string& relative, const std::string& text) const {
        std::filesystem::path path = root / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }

    std::filesystem::path root, previous;
};

}  // namespace coretest
