#pragma once

#include <cstddef>
#include <cstdint>

// Sets up the Qt application and a settings folder of the fuzzer's own, once.
void FuzzKeptValuesInitialize(int* argc, char*** argv);

// Takes one input as the file of the library's kept values: it is parsed and
// written back (the round trip must keep every value), then read through the
// store the library uses, every key with every kind of reader, and a value
// written and read again. Aborts on an inconsistency.
void FuzzKeptValuesRun(const std::uint8_t* data, std::size_t size);
