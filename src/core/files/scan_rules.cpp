/*
 * Counts running scans and waits, and keeps steps and a close back while the count is above zero.
 * Scans raise the count when made and lower it when destroyed. When End brings it to zero, the
 * handler gets what was kept.
 */
#include "core/files/scan_rules.h"

#include <utility>

namespace glintra {

TScanRules::TScanRules(EndHandler onEnd) : onEnd_(std::move(onEnd)) {}

TScanRules::Scan::Scan(TScanRules& rules, unsigned generation) : rules_(rules), generation_(generation) {
    ++rules_.depth_;
}

TScanRules::Scan::~Scan() {
    // After a newer open, the steps kept are meant for its list, so an older failed scan must
    // leave them.
    if (!finished_ && rules_.IsNewest(generation_)) rules_.steps_.clear();
    rules_.End();
}

unsigned TScanRules::NewOpen() {
    steps_.clear();
    return ++generation_;
}

bool TScanRules::StillWanted(unsigned generation) const { return IsNewest(generation) && !closeRequested_; }

bool TScanRules::DeferStep(int step) {
    if (!Running()) return false;
    steps_.push_back(step);
    return true;
}

bool TScanRules::RequestClose() {
    if (!Running()) return false;
    closeRequested_ = true;
    return true;
}

void TScanRules::EndWait(bool scanFollows) {
    // No handler call here, even at zero: the scan that follows makes it when it ends.
    if (scanFollows) --depth_;
    else End();
}

void TScanRules::End() {
    if (--depth_ > 0) return;
    Due due;
    due.generation = generation_;
    if (closeRequested_) {
        closeRequested_ = false;
        due.close = true;
        steps_.clear();
    } else {
        due.steps.swap(steps_);
    }
    if (onEnd_) onEnd_(std::move(due));
}

}  // namespace glintra
