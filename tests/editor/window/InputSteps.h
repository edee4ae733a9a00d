#pragma once
// Input queued as steps for the drawing window's tests: the window follows a left press in a loop of its
// own (scrolling at the edge) until the release, and asks for the next step whenever it waits; Run feeds
// the steps to that loop and runs whatever is left between them.
#include "platform/windows/TestServices.h"
#include "platform/forms/Forms.h"

#include <functional>
#include <vector>

class TInputSteps {
public:
    void Step(std::function<void()> F) { Steps.push_back(std::move(F)); }
    void Run() {
        size_t I = 0;
        SetWaitHandler([&] {
            if (I >= Steps.size()) return false;
            Steps[I++]();
            return true;
        });
        while (I < Steps.size()) {
            Steps[I++]();
            Application->ProcessMessages();
        }
        SetWaitHandler({});
        Steps.clear();
    }

private:
    std::vector<std::function<void()>> Steps;
};
