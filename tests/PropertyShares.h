#pragma once

// How often each kind of generated case came up in a property (an edit made, a conflict
// reached), printed once all tests have run: a generator that never reaches a branch shows.
// RapidCheck's own tags count combinations; these count each kind on its own.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace shares {

class TShares {
public:
    // Expected: kinds printed even when no case shows them, so that a branch the generator
    // never reaches stands at 0%.
    explicit TShares(std::string Property, const std::vector<std::string>& Expected = {})
        : FProperty(std::move(Property)) {
        for (const std::string& kind : Expected)
            FKinds[kind] = 0;
        All().push_back(this);
    }

    // One case, showing each kind in Seen.
    void Count(const std::set<std::string>& Seen) {
        const std::lock_guard<std::mutex> lock(FMutex);
        ++FCases;
        for (const std::string& kind : Seen)
            ++FKinds[kind];
    }

    void Print() const {
        if (FCases == 0)
            return;
        std::printf("%s, %ld cases:\n", FProperty.c_str(), FCases);
        for (const auto& [kind, count] : FKinds)
            std::printf("  %6.2f%% %s\n",
                        100.0 * static_cast<double>(count) / static_cast<double>(FCases),
                        kind.c_str());
    }

    static std::vector<TShares*>& All() {
        static std::vector<TShares*> all;
        return all;
    }

private:
    std::string FProperty;
    long FCases = 0;
    std::map<std::string, long> FKinds;
    mutable std::mutex FMutex;
};

class TPrinter : public testing::Environment {
public:
    void TearDown() override {
        for (const TShares* shares : TShares::All())
            shares->Print();
    }
};

inline testing::Environment* const kPrinter = testing::AddGlobalTestEnvironment(new TPrinter);

} // namespace shares
