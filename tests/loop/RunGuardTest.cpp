// The guard around a run: an escaping exception is logged with its message, what the run held is destroyed
// on the way out (so the managers save), and the status says the run failed.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "app/Runs.h"
#include "engine/core/Log.h"

namespace {

TEST(RunGuard, AnEscapingErrorIsLoggedAndEndsTheRunWithAFailure) {
    std::vector<std::string> journal;
    struct Held {
        std::vector<std::string>& journal;
        ~Held() { journal.push_back("destroyed"); }
    };
    engine::LogCapture log;
    int status = app::RunGuarded([&] {
        Held held{journal};
        journal.push_back("ran");
        throw std::runtime_error("the level has no vantage");
        return 0;
    });
    EXPECT_EQ(status, 3);
    EXPECT_EQ(journal, (std::vector<std::string>{"ran", "destroyed"}));
    EXPECT_TRUE(log.Contains("the level has no vantage"));

    EXPECT_EQ(app::RunGuarded([] { throw 7; return 0; }), 3);
    EXPECT_TRUE(log.Contains("unknown kind"));
    EXPECT_EQ(app::RunGuarded([] { return 1; }), 1) << "a run's own status is kept";
}

}  // namespace
