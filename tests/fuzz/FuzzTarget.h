#pragma once

// The two entry points of a fuzz target. Each target defines them once; its
// libFuzzer program (fuzz_main.cpp) and its replay test (replay_main.cpp),
// which runs the seed corpus and the inputs that once found faults in every
// build, call them.

#include <cstddef>
#include <cstdint>

// Sets up what the target needs, once per process.
void FuzzInitialize(int* argc, char*** argv);

// Takes one input. Aborts on an inconsistency, a fault no sanitizer sees.
void FuzzOneInput(const std::uint8_t* data, std::size_t size);
