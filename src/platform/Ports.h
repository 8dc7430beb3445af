#pragma once
// How a part of the program reaches the code above it. The part declares a
// narrow interface (a "port": an abstract class of pure virtual steps) in
// its own header and asks PortOf<TPort>() for it where it needs a step. The
// main window's composition root is one class that implements every port
// at once (TPorts<...>): it is bound while it lives, so leaving a step out
// fails to compile, and nothing is installed or cleared step by step.
//
// A test gives a port of its own the same way, with TTestPorts<...>: while
// it lives it stands in front of the program's own, whichever was made
// first. With no port bound (a part made on its own, or a test's
// TAbsentPorts<...> in front) PortOf() is null and the part leaves the
// missing side alone.
#include <algorithm>
#include <iterator>
#include <vector>

namespace PortsDetail {

// The bound implementations of one port: the program's own and the tests'
// own, the latest of each in front.
template <class Port> struct Slot {
    static std::vector<Port*>& Program() {
        static std::vector<Port*> bound;
        return bound;
    }
    static std::vector<Port*>& Test() {
        static std::vector<Port*> bound;
        return bound;
    }
};

// Takes back the latest binding of `port`; the others keep their order.
template <class Port> void Unbind(std::vector<Port*>& bound, Port* port) {
    const auto it = std::find(bound.rbegin(), bound.rend(), port);
    if (it != bound.rend()) bound.erase(std::next(it).base());
}

} // namespace PortsDetail

// The implementation of `Port` of the moment (a test's before the
// program's), or null.
template <class Port> Port* PortOf() {
    auto& test = PortsDetail::Slot<Port>::Test();
    if (!test.empty()) return test.back();
    auto& program = PortsDetail::Slot<Port>::Program();
    return program.empty() ? nullptr : program.back();
}

// The program's own implementation of `Port`, whatever a test has put in
// front of it (a test's port that keeps some steps of the program's); null
// without one.
template <class Port> Port* ProgramPortOf() {
    auto& program = PortsDetail::Slot<Port>::Program();
    return program.empty() ? nullptr : program.back();
}

// The base of the composition root: implements `Ports...` and binds itself
// as the program's implementation of each for its lifetime.
template <class... Ports> class TPorts : public Ports... {
public:
    TPorts(const TPorts&) = delete;
    TPorts& operator=(const TPorts&) = delete;

protected:
    TPorts() { (PortsDetail::Slot<Ports>::Program().push_back(static_cast<Ports*>(this)), ...); }
    ~TPorts() {
        (PortsDetail::Unbind(PortsDetail::Slot<Ports>::Program(), static_cast<Ports*>(this)), ...);
    }
};

// The base of a test's own implementation of `Ports...`, bound in front of
// the program's for its lifetime.
template <class... Ports> class TTestPorts : public Ports... {
public:
    TTestPorts(const TTestPorts&) = delete;
    TTestPorts& operator=(const TTestPorts&) = delete;

protected:
    TTestPorts() { (PortsDetail::Slot<Ports>::Test().push_back(static_cast<Ports*>(this)), ...); }
    ~TTestPorts() {
        (PortsDetail::Unbind(PortsDetail::Slot<Ports>::Test(), static_cast<Ports*>(this)), ...);
    }
};

// While it lives, `Ports...` count as not there, whatever is bound (a test
// of a part without the side that the program always gives it).
template <class... Ports> class TAbsentPorts {
public:
    TAbsentPorts() { (PortsDetail::Slot<Ports>::Test().push_back(nullptr), ...); }
    ~TAbsentPorts() {
        (PortsDetail::Unbind(PortsDetail::Slot<Ports>::Test(), static_cast<Ports*>(nullptr)), ...);
    }
    TAbsentPorts(const TAbsentPorts&) = delete;
    TAbsentPorts& operator=(const TAbsentPorts&) = delete;
};
