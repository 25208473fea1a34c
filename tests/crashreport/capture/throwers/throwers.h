// Code that throws from outside the test program: a shared library the
// program links, and a module it loads while it runs. Each entry throws a
// std::runtime_error from a function of its own file, called by the entry.
#pragma once

extern "C" {
// In the linked library.
void qm_test_linked_library_throw();
// In the loaded module (looked up with dlsym).
void qm_test_loaded_module_throw();
}
