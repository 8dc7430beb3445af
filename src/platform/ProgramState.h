#pragma once
// The program-wide state of every area, back at its defaults in one call.
// Each area's state registers how it resets (a fresh struct assigned) next
// to its definition, so ResetProgramState() resets exactly the areas a
// program links; a test program runs many tests in one process with it.

// Every registered state at its defaults, in the order of registration
// (the lower layers first, as the libraries start up).
void ResetProgramState();

// Registers `reset`; one static object per state, beside its definition.
class TStateReset {
public:
    explicit TStateReset(void (*reset)());
};
