#pragma once
// SDL and the GL driver keep allocations for the life of the process: tests that open a GL
// context pause the leak checker around it. In builds without the address sanitizer these do
// nothing.
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
inline void PauseLeakCheck() { __lsan_disable(); }
inline void ResumeLeakCheck() { __lsan_enable(); }
#else
inline void PauseLeakCheck() {}
inline void ResumeLeakCheck() {}
#endif
