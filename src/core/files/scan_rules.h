#pragma once
// The rules that keep commands safe while a folder scan lets window events run,
// so that other commands run inside it:
// - each open takes a new generation; a scan whose generation is no longer the
//   newest stops at once and appends nothing more, so a newer open owns the
//   list alone;
// - Next and Previous wait until the outermost scan has ended and then run in
//   the order they came, on the finished list; a newer open drops those meant
//   for the list it replaces, and so does a scan that failed;
// - a close ends every running scan at once (the list is of no use to a
//   closing window) and follows the outermost one.
// No window: the owner is told what is due once the outermost scan has ended.
#include <functional>
#include <vector>

namespace glintra {

class TScanRules {
public:
    // What is due once the outermost scan has ended.
    struct Due {
        bool close = false;       // a close waited: it follows, and no step runs
        std::vector<int> steps;   // otherwise the steps that waited, in order
        unsigned generation = 0;  // the list the steps are meant for
    };
    using EndHandler = std::function<void(Due)>;

    // `onEnd` is called at the end of every outermost scan, also with nothing due.
    explicit TScanRules(EndHandler onEnd);

    // One running scan of the list of `generation`: counts as running from its
    // construction and ends itself when destroyed. A scan not marked finished
    // failed, and leaves no finished list to step through.
    class Scan {
    public:
        Scan(TScanRules& rules, unsigned generation);
        ~Scan();
        Scan(const Scan&) = delete;
        Scan& operator=(const Scan&) = delete;

        bool StillWanted() const { return rules_.StillWanted(generation_); }
        void Finished() { finished_ = true; }

    private:
        TScanRules& rules_;
        unsigned generation_;
        bool finished_ = false;
    };

    // A new open: its generation; the steps that waited for the old list are dropped.
    unsigned NewOpen();
    unsigned Generation() const { return generation_; }
    bool IsNewest(unsigned generation) const { return generation_ == generation; }
    // Whether a scan of `generation` should go on: it is the newest and no
    // close waits.
    bool StillWanted(unsigned generation) const;
    // Whether a command that lets events run is running.
    bool Running() const { return depth_ > 0; }

    // While a scan runs, keeps the step (+1 Next, -1 Previous) for its end and
    // returns true; otherwise returns false and the step runs now.
    bool DeferStep(int step);
    // While a scan runs, keeps the close for the end of the outermost scan,
    // which this stops, and returns true; otherwise returns false and the
    // close goes ahead now.
    bool RequestClose();

    // Commands wait as during a scan for a command that cannot hold a Scan
    // because it waits across a turn of the event loop. Every Wait is matched
    // by one EndWait; when a scan follows it at once, the decision at the end
    // is that scan's.
    void Wait() { ++depth_; }
    void EndWait(bool scanFollows);

private:
    void End();

    EndHandler onEnd_;
    int depth_ = 0;            // running scans, nested
    unsigned generation_ = 0;  // bumped by every open
    bool closeRequested_ = false;
    std::vector<int> steps_;
};

}  // namespace glintra
