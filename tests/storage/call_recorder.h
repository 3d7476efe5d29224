#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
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
    // The save is killed during its call number n, a write, once its first kept bytes are
    // written.
    void StopDuring(std::size_t n, std::size_t kept) { stopDuring_ = {n, kept}; }
    // Where each write was made: its offset in the file and its length.
    struct Write {
        std::uintmax_t offset;
        std::size_t length;
    };
    std::vector<Write> writes;
    // That call fails with that error, each time or only the first times it is made.
    void Fail(const std::string& call, int error, int times = -1) {
        failures_[call] = {error, times};
    }
    // Runs just before each call is passed on.
    std::function<void(const std::string&)> before;
    // This process counts as gone, as the one that made a temporary file and was killed is.
    bool thisProcessGone = false;

  protected:
    // How much of a write to make before the kill, if it is the one killed; it is written down.
    std::optional<std::size_t> Cut(std::uintmax_t offset, std::size_t length) {
        writes.push_back({offset, length});
        if (!stopDuring_ || calls.size() != stopDuring_->first + 1) {
            return std::nullopt;
        }
        killed_ = true;
        return std::min(length, stopDuring_->second);
    }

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
    std::optional<std::pair<std::size_t, std::size_t>> stopDuring_;
    bool killed_ = false;
    struct Failure {
        int error;
        int times;
    };
    std::map<std::string, Failure> failures_;
};

}  // namespace zumetra::testing
