#pragma once

#include <cstddef>
#include <cstdint>

// Sets up the Qt application (offscreen unless a platform is chosen) once.
void FuzzCommandFileInitialize(int* argc, char*** argv);

// Takes one input as a command file: the platform reads it, and when it loads
// the shell builds a multi-document window from it, opens a view tab with its
// view toolbar, lays out every menu and shows the window; when it does not
// load, the command builder must refuse it as well. Aborts on an inconsistency.
void FuzzCommandFileRun(const std::uint8_t* data, std::size_t size);
