#pragma once
// Whether the session bus answers, asked before Qt's accessibility bridge asks.
#include <chrono>
#include <memory>

namespace glintra {

// Qt's accessibility bridge, made with the window's first controls, connects
// to the session bus and asks it whether a screen reader runs, each time
// waiting for the answer: a bus that takes connections and never answers
// would keep the window from appearing until the bus closes them. The check
// asks the same questions on a connection of its own, on a thread of its own
// that nothing waits for but the window's first controls, and those only
// for a moment.
class SessionBusCheck {
public:
    struct State;

    // Starts the questions, before the application object is made: they
    // need no Qt.
    SessionBusCheck();
    ~SessionBusCheck();
    SessionBusCheck(const SessionBusCheck&) = delete;
    SessionBusCheck& operator=(const SessionBusCheck&) = delete;

    // While one lives, with the application object, Qt's own connection to
    // the bus is made on the check's thread once the bus has answered, ready
    // when the bridge asks for it. Made after the application object, it
    // ends before it, waiting for that connection when it is being made.
    class WithApplication {
    public:
        explicit WithApplication(SessionBusCheck& check);
        ~WithApplication();
        WithApplication(const WithApplication&) = delete;
        WithApplication& operator=(const WithApplication&) = delete;

    private:
        std::shared_ptr<State> state_;
    };

    // Waits up to `patience` for the answers. False when the bus has not
    // answered by then: the bridge must not wait for it.
    bool Answered(std::chrono::milliseconds patience);

private:
    std::shared_ptr<State> state_;
};

// Makes Qt's accessibility bridge now, without the session bus: the bridge
// then never waits for it, and the program runs without a screen reader's
// view of it. The bus stays the same for the programs it starts.
void MakeAccessibilityWithoutBus();

}  // namespace glintra
