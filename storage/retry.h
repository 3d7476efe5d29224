#pragma once

#include <algorithm>
#include <chrono>

namespace zumetra::storage {

// A scanner, an editor or another ruler holding a file for a moment makes the system refuse
// it: an attempt refused so is tried again, with growing pauses, for three seconds and no
// longer, so that no holder can hang the start or the exit. Attempt gives what came of it,
// busy tells whether that was such a refusal, pause waits that many milliseconds.
template <class Result, class Attempt, class Busy, class Pause>
Result Retried(Attempt attempt, Busy busy, Pause pause) {
    using namespace std::chrono_literals;
    auto start = std::chrono::steady_clock::now();
    auto wait = 20ms;
    for (;;) {
        Result result = attempt();
        if (!busy(result) || std::chrono::steady_clock::now() - start >= 3s) {
            return result;
        }
        pause(static_cast<unsigned>(wait.count()));
        wait = std::min<std::chrono::milliseconds>(wait * 2, 500ms);
    }
}

}  // namespace zumetra::storage
