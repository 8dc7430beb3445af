#pragma once
// "My Passport" of a test's own: each time it is asked for it runs `show`,
// which stands for what the player does in the window.
#include <functional>
#include <utility>

#include "online/PassportPort.h"

class FakePassport final : public TTestPorts<TPassportPort> {
public:
    explicit FakePassport(std::function<void()> show) : show_(std::move(show)) {}
    void ShowPassport() override { show_(); }

private:
    std::function<void()> show_;
};
