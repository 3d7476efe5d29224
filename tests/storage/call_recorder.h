#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zumetra::testing {

// Thrown from a call the save was stopped before, as if the process had been killed there.
struct Killed {};

// The bookkeeping of a stand-in for the system: it writes down each call (its name and the
// role of the file it is made on, "temporary" or "directory" or the file's name), may fail
// one, run something just before one, or stop the save before one.
class CallRecorder {
  public:
    std::vector<std::string> calls;

    // The save is killed before its call number n (from 0).
    void StopBefore(std::size_t n) { stopBefore_ = n; }
    // That call fails with that error, each time or only the first times it is made.
    void Fail(const std::string& call, int error, int times = -1) {
        failures_[call] = {error, times};
    }
    // Runs just before each call is passed on.
    std::function<void(const std::string&)> before;
    // This process counts as gone, as the one that made a temporary file and was killed is.
    bool thisProcessGone = false;

  protected:
    // The error to fail the call with, or 0 to pass it on. After the kill the calls are the
    // dying process's handles being closed: passed on and not written down.
    int Enter(const std::string& call) {
        if (killed_) {
            return 0;
        }
        if (stopBefore_ && calls.size() == *stopBefore_) {
            killed_ = true;
            throw Killed{};
        }
        calls.push_back(call);
        if (before) {
            before(call);
        }
        auto failure = failures_.find(call);
        if (failure == failures_.end() || failure->second.times == 0) {
            return 0;
        }
        --failure->second.times;
        return failure->second.error;
    }

    static std::string Role(const std::string& name, bool directory) {
        if (directory) {
            return "directory";
        }
        std::string file = name.substr(name.find_last_of("/\\") + 1);
        return file.size() > 4 && file.ends_with(".tmp") ? "temporary" : file;
    }

  private:
    std::optional<std::size_t> stopBefore_;
    bool killed_ = false;
    struct Failure {
        int error;
        int times;
    };
    std::map<std::string, Failure> failures_;
};

}  // namespace zumetra::testing
